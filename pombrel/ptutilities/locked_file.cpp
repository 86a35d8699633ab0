/*
 * Loads an object from a file or stores it there while holding a lock for that path.
 * SerializeFileLocked takes the lock, and the archive mode, turned into open flags, then selects
 * Call::Load or Call::Store. Storing fills a temporary file beside the target and renames it only
 * after the data has been flushed and synced, so a failed write leaves the old file in place. Open
 * and serialization failures pass through Call, which logs them and fills the caller's error
 * struct, or shows a message box when the caller gave none.
 */
#include "pombrel/ptutilities/locked_file.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/debug.h"
#include "platform/core/machine.h"
#include "platform/core/path_lock.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptutilities/os_utilities.h"

namespace fs = std::filesystem;

namespace PT {

std::string SFileError::Text() const {
    // Adds one reason at most. The detail goes first because a failed flush or rename in Store
    // sets both it and osError for the same error, which would otherwise appear twice.
    auto withDetail = [this](std::string s) {
        if (!detail.empty())
            s += ": " + detail;
        else if (osError != 0 && !plat::SystemErrorText(osError).empty())
            s += ": " + plat::SystemErrorText(osError);
        return s + ".";
    };
    switch (cause) {
    case none:
        return {};
    case fileNotFound:
        return "The file " + fileName + " could not be found.";
    case accessDenied:
        return "Access to the file " + fileName + " was denied.";
    case lockTimeout:
        return "The file " + fileName + " is in use by another program.";
    case badData:
        return withDetail("The file " + fileName + " is damaged or incomplete");
    case writeFailed:
        return withDetail("The file " + fileName + " could not be written");
    case generic:
        break;
    }
    return withDetail("The file " + fileName + " could not be opened");
}

unsigned ArchiveOpenFlags(int mode) {
    switch (mode) {
    case kArchiveStore:
        return kFileCreate | kFileWrite;
    case kArchiveLoad:
        return kFileRead;
    // An unknown mode falls back to reading, so the file is not overwritten because of a wrong
    // number.
    default:
        plat::DebugOutputLine("ArchiveOpenFlags: unknown archive mode ", std::to_string(mode));
        return kFileRead;
    }
}

namespace {

// ENOTDIR means that a parent in the path is not a directory, so the file cannot exist. Other
// codes become generic, and the message then adds the system's text for them.
SFileError::Cause CauseOf(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return SFileError::fileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return SFileError::accessDenied;
    default:
        return SFileError::generic;
    }
}

mode_t NewFileMode() {
    static const mode_t mode = [] {
        // The mask can only be read by setting it, so it is set to 0 and put back at once. This
        // runs on the first call only; later changes of the mask are not noticed.
        mode_t mask = ::umask(0);
        ::umask(mask);
        // With a mask of 022 this gives 0644, the mode an ordinary newly created file would have.
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

struct FileCloser {
    std::FILE* f = nullptr;
    ~FileCloser() {
        if (f)
            std::fclose(f);
    }
};

// Carries one request through opening, serializing and reporting. It refers to the request instead
// of copying it, so the request must outlive it.
class Call {
public:
    explicit Call(const SSerializeRequest& r) : req(r), error(r.error ? *r.error : local) {
        // Clears what an earlier call may have left in the caller's struct, so that a success ends
        // with the cause none.
        error = SFileError{};
        error.fileName = r.path;
    }

    // The error code comes in as an argument because the logging here could change errno before it
    // is used.
    bool OpenFailed(int err) {
        error.cause = CauseOf(err);
        error.osError = err;
        Log(kLogFailure) << "Couldn't open in mode " << req.mode << ": " << req.path << std::endl;
        ShowBoxIfLocal();
        return false;
    }

    bool SerializeFailed(SFileError::Cause cause, const std::string& what) {
        error.cause = cause;
        error.detail = what;
        Log(kLogFailure) << (req.mode == kArchiveStore ? "Couldn't write " : "Couldn't read ") << req.path
                         << ": " << what << std::endl;
        ShowBoxIfLocal();
        return false;
    }

    // Has to run before Serialize, so that the schema and context are in place when the object
    // uses the archive.
    void Prepare(plat::Archive& ar) const {
        if (req.schema)
            ar.SetObjectSchema(*req.schema);
        if (req.context)
            ar.SetContext(req.context);
    }

    bool Load() {
        FileCloser file{std::fopen(req.path.c_str(), "rb")};
        if (!file.f)
            return OpenFailed(errno);
        // Opening a directory for reading can succeed and fail only at the first read. Checking
        // the open handle reports it as denied access instead of damaged data.
        struct stat st {};
        if (::fstat(::fileno(file.f), &st) == 0 && S_ISDIR(st.st_mode))
            return OpenFailed(EISDIR);
        try {
            plat::Archive ar(file.f, plat::Archive::Mode::Load);
            Prepare(ar);
            // The object reads straight into itself, so after a failure it may be partly filled.
            req.object->Serialize(ar);
        } catch (const plat::ArchiveError& e) {
            return SerializeFailed(SFileError::badData, e.what());
        } catch (const std::exception& e) {
            return SerializeFailed(SFileError::badData, e.what());
        }
        return true;
    }

    bool Store() {
        // Write beside the target and rename into place: readers see the old file or the new one.
        std::error_code ec;
        std::string target = req.path;
        // Renaming onto a symbolic link would replace the link itself, so the file it points to
        // becomes the target. If it cannot be resolved, the path stays as given.
        if (fs::is_symlink(target, ec)) {
            fs::path resolved = fs::canonical(target, ec);
            if (!ec)
                target = resolved.string();
        }
        if (fs::is_directory(target, ec))
            return OpenFailed(EISDIR);
        // The old mode is needed for the replacement, since mkstemp creates its file for the owner
        // only.
        struct stat old {};
        const bool exists = ::stat(target.c_str(), &old) == 0;
        // A rename needs write permission on the directory, not on the file, so without this test
        // a read-only file would be replaced.
        if (exists && ::access(target.c_str(), W_OK) != 0)
            return OpenFailed(errno);

        fs::path t(target);
        std::string dir = t.has_parent_path() ? t.parent_path().string() : std::string(".");
        // The temporary file lies in the target's directory because a rename cannot cross file
        // systems. "/data/game.sav" gives "/data/.game.sav.XXXXXX", and mkstemp replaces the six X
        // in this string, which later names the file for the rename or removal.
        std::string temp = dir + "/." + t.filename().string() + ".XXXXXX";
        int fd = ::mkstemp(temp.data());
        if (fd < 0)
            return OpenFailed(errno);
        ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode());
        FileCloser file{::fdopen(fd, "wb")};
        if (!file.f) {
            // Saved because close and unlink may overwrite errno. The descriptor must be closed by
            // hand here: without a stream, FileCloser does not own it.
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return OpenFailed(err);
        }
        try {
            plat::Archive ar(file.f, plat::Archive::Mode::Store);
            Prepare(ar);
            req.object->Serialize(ar);
            // Closed inside the try, so that an exception thrown while finishing the archive also
            // removes the temporary file.
            ar.Close();
        } catch (const std::exception& e) {
            ::unlink(temp.c_str());
            return SerializeFailed(SFileError::writeFailed, e.what());
        }
        // fsync covers only what has reached the system, so the stream is flushed first. Syncing
        // before the rename keeps a crash from leaving the target's name on incomplete data.
        bool ok = std::fflush(file.f) == 0 && ::fsync(::fileno(file.f)) == 0;
        // fclose stands on the left so that it runs even when ok is already false.
        ok = (std::fclose(file.f) == 0) && ok;
        // Keeps FileCloser from closing the same stream a second time.
        file.f = nullptr;
        if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
            int err = errno;
            ::unlink(temp.c_str());
            error.osError = err;
            return SerializeFailed(SFileError::writeFailed, plat::SystemErrorText(err));
        }
        return true;
    }

    const SSerializeRequest& req;
    SFileError local;
    // Refers to the caller's struct or to local above.
    SFileError& error;

private:
    void ShowBoxIfLocal() {
        if (!req.error)
            plat::ThePresenter().AppBox(error.Text(), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
};

} // namespace

bool SerializeFileLocked(const SSerializeRequest& request) {
    Call call(request);
    if (!request.object) {
        plat::DebugOutputLine("SerializeFileLocked: no object for ", request.path);
        call.error.cause = SFileError::generic;
        return false;
    }
    std::unique_ptr<plat::PathLock> lock = CreatePathMutex(request.path);
    if (!lock->Lock(request.timeoutMs)) {
        // Error() tells the two failures apart: 0 means that the wait ran out, and the file is
        // then left untouched.
        if (lock->Error() == 0) {
            Log(kLogFailure) << "Timed out waiting for: " << request.path << std::endl;
            call.error.cause = SFileError::lockTimeout;
            return false;
        }
        // A lock that cannot be made is not waited for: go on without it.
        DebugEchoLine("SerializeFileLocked: no lock for ", request.path);
    }
    // The lock is released when it goes out of scope, on every path.
    return (ArchiveOpenFlags(request.mode) & kFileWrite) ? call.Store() : call.Load();
}

// Packs the arguments into a request for the overload above. A null error selects the message box,
// and an empty schema leaves the archive's own setting.
bool SerializeFileLocked(plat::Serializable& object, const std::string& path, int mode, SFileError* error,
                         void* context, std::optional<int32_t> schema) {
    SSerializeRequest r;
    r.object = &object;
    r.path = path;
    r.mode = mode;
    r.error = error;
    r.context = context;
    r.schema = schema;
    return SerializeFileLocked(r);
}

} // namespace PT
