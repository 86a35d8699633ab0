// Archive reads and writes of the data files the client and the deck builder share (collections, decks,
// saved games). Each call takes the cross-process lock named after the file's path, so neither program
// reads a file while the other is writing it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/archive.h"

namespace PT {

// Details of a failed call (the file-exception record).
struct SFileError {
    enum Cause {
        none = 0,
        fileNotFound, // loading a missing file
        accessDenied, // no permission, or a folder in the way
        lockTimeout,  // the other program kept the file busy
        badData,      // the contents could not be read (truncated or malformed)
        writeFailed,  // the data could not be written or put in place
        generic,
    };
    Cause cause = none;
    int osError = 0;      // errno, when there is one
    std::string fileName; // the path concerned
    std::string detail;   // what the archive said, for badData and writeFailed

    // A sentence for the player: what went wrong with which file.
    std::string Text() const;
};

// Archive directions.
inline constexpr int kArchiveStore = 0;
inline constexpr int kArchiveLoad = 1;

// File-open flags of an archive direction.
inline constexpr unsigned kFileRead = 0x0000;
inline constexpr unsigned kFileWrite = 0x0001;
inline constexpr unsigned kFileCreate = 0x1000;
// Store gives create|write (an existing file is replaced), load gives read; any other mode is a
// programming error and gives read.
unsigned ArchiveOpenFlags(int mode);

// Default wait for the path's lock.
inline constexpr int kLockedFileWaitMs = 30000;

struct SSerializeRequest {
    plat::Serializable* object = nullptr; // its Serialize reads or writes the file
    std::string path;                     // full path
    int mode = kArchiveLoad;              // kArchiveStore or kArchiveLoad
    SFileError* error = nullptr;          // null: a local record, and the standard error box on failure
    void* context = nullptr;              // put into the archive's context (the document pointer)
    // Set as the archive's object schema before Serialize (decks load with 30); none leaves -1.
    std::optional<int32_t> schema;
    int timeoutMs = kLockedFileWaitMs;
};

// True when the file was opened and the serialiser ran to its end. False, with a level-2 log line, on a
// lock time-out ("Timed out waiting for: <path>"), an open failure ("Couldn't open in mode <m>: <path>"),
// or an archive error raised by the serialiser ("Couldn't read|write <path>: <what>"): the error record
// is filled, and without a caller's record the standard error box is shown. A store writes a temporary
// file beside the target and renames it into place, so a failed store leaves the old file intact.
// The lock is always released on the way out.
bool SerializeFileLocked(const SSerializeRequest& request);
bool SerializeFileLocked(plat::Serializable& object, const std::string& path, int mode,
                         SFileError* error = nullptr, void* context = nullptr,
                         std::optional<int32_t> schema = std::nullopt);

using plat::KeepObjectSchema;

} // namespace PT
