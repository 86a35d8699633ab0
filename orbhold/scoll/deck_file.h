// Deck files: a collection stored in a file through the locked archive.
#pragma once

#include <cstdint>
#include <string>

#include "pombrel/ptutilities/locked_file.h"

class CCardCollection;

// Deck files. Read: the locked archive read with the given schema (decks use 30); false, with a log line,
// when the file cannot be opened or read. Write: refuses (false, log line) to overwrite a file that holds
// a newer version than this program writes; otherwise stores it atomically under the lock.
// The error record, when given, receives the details and no box is shown (see SerializeFileLocked).
bool ReadCollectionFile(const std::string& path, CCardCollection& collection, int32_t schema = 30,
                        PT::SFileError* error = nullptr);
bool WriteCollectionFile(const std::string& path, CCardCollection& collection, int32_t schema = 30,
                         PT::SFileError* error = nullptr);
// True when the file holds a collection of a newer body or extension version than this program writes.
bool IsNewerCollectionFile(const std::string& path);
