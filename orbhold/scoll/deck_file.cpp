/*
 * Reads and writes collections through the locked file archive, and keeps an existing file of a
 * newer version from being overwritten. Before each write, the target file is loaded into a
 * throwaway collection to learn its version.
 */
#include "orbhold/scoll/deck_file.h"

#include <optional>
#include <string_view>

#include "orbhold/scoll/card_collection.h"
#include "platform/core/archive.h"
#include "platform/core/files.h"
#include "pombrel/ptlog/logstream.h"

bool ReadCollectionFile(const std::string& path, CCardCollection& collection, int32_t schema,
                        PT::SFileError* error) {
    return PT::SerializeFileLocked(collection, path, PT::kArchiveLoad, error, nullptr, schema);
}

bool IsNewerCollectionFile(const std::string& path) {
    const std::optional<std::string> bytes = plat::ReadWholeFile(path);
    // A file that cannot be read does not count as newer, so the caller goes on to the store
    // itself.
    if (!bytes)
        return false;
    try {
        plat::Archive ar{std::string_view(*bytes)};
        // With a schema of 10 or less, Serialize would stop after the body and a newer extension
        // would go unnoticed.
        ar.SetObjectSchema(30);
        CCardCollection probe;
        probe.Serialize(ar);
        return probe.WasReadFromNewerVersion();
    } catch (const plat::ArchiveError&) {
        return false; // unreadable, but not newer: it may be replaced
    }
}

bool WriteCollectionFile(const std::string& path, CCardCollection& collection, int32_t schema,
                         PT::SFileError* error) {
    if (plat::FileExists(path) && IsNewerCollectionFile(path)) {
        Log(kLogFailure) << "CCC: Won't overwrite a deck of a newer version: " << path << std::endl;
        // The record is optional; the log line is written either way.
        if (error) {
            error->cause = PT::SFileError::writeFailed;
            error->fileName = path;
            error->detail = "the file holds a deck of a newer version";
        }
        return false;
    }
    return PT::SerializeFileLocked(collection, path, PT::kArchiveStore, error, nullptr, schema);
}
