/*
 * Gives the program file operations that accept backslashes and names in the wrong case on a
 * case-sensitive file system. A path first goes through ResolvePath(), which maps it to the
 * spelling on disk, and then to the system call. Functions that take err store the error number
 * there on failure and 0 on success. FolderNames() supplies sorted names to both the lookup and
 * ListFiles(), so results do not depend on the order of readdir().
 */
#include "platform/core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

// Compares without case, then by length, then exactly, so names that differ only in case still
// have a fixed order: "Data" comes before "data".
bool LessNoCaseThenExact(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

void SetErr(int* err, int value) {
    if (err)
        *err = value;
}

// lstat() does not follow links, so a dangling link counts as existing: its name is taken.
bool Exists(const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}

// Names in a folder, sorted so that a case-insensitive lookup picks the same one everywhere.
std::vector<std::string> FolderNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(std::move(n));
    }
    closedir(d);
    std::sort(names.begin(), names.end(), LessNoCaseThenExact);
    return names;
}

std::string ParentOf(const std::string& p) {
    size_t slash = p.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    if (slash == 0)
        return "/";
    return p.substr(0, slash);
}

} // namespace

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::string ToSlashes(std::string_view path) {
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// A path that exists as given wins over any other spelling. Otherwise, with only a folder data on
// disk, Data\Maps\a.bin becomes data/Maps/a.bin.
std::string ResolvePath(std::string_view path) {
    std::string exact = ToSlashes(path);
    if (exact.empty() || Exists(exact))
        return exact;
    // Walk the components; keep exact ones, look up missing ones without regard to case.
    std::string out;
    size_t i = 0;
    if (exact[0] == '/') {
        out.push_back('/');
        i = 1;
    }
    bool matching = true;
    // The <= keeps a trailing slash: behind it i equals size(), and an empty component is added
    // after the slash.
    while (i <= exact.size()) {
        size_t j = exact.find('/', i);
        if (j == std::string::npos)
            j = exact.size();
        std::string comp = exact.substr(i, j - i);
        std::string next = out;
        if (!next.empty() && next.back() != '/')
            next += '/';
        if (matching && !comp.empty() && comp != "." && comp != ".." && !Exists(next + comp)) {
            std::string found;
            for (const std::string& n : FolderNames(out))
                if (EqualNoCase(n, comp)) {
                    found = n;
                    break;
                }
            if (found.empty())
                matching = false; // the rest cannot exist either
            else
                comp = found;
        }
        out = next + comp;
        i = j + 1;
    }
    // Missing components stay as given, but under the folders found: a new file or folder must not
    // become a twin of an existing folder that differs only in case.
    return out;
}

bool FileExists(std::string_view path) {
    struct stat st {};
    return stat(ResolvePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st {};
    return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(std::string_view path, int* err) {
    std::string p = ResolvePath(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (DirectoryExists(p)) {
        SetErr(err, 0);
        return true;
    }
    // EEXIST with a folder in place means that someone else made it since the check, which is as
    // good as making it here.
    if (mkdir(p.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(p))) {
        SetErr(err, 0);
        return true;
    }
    SetErr(err, errno);
    return false;
}

int MakeDirectories(std::string_view path, int* err) {
    std::string p = ResolvePath(path);
    // With a trailing slash left on, a/b/ and a/b would both land in missing and one folder would
    // be counted twice.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    std::vector<std::string> missing;
    // Climbs to the nearest existing ancestor, so missing holds the deepest folder first and the
    // loop below runs backwards to make parents before children. With only /a there, /a/b/c
    // collects /a/b/c and /a/b, and 2 is returned.
    for (std::string cur = p; !cur.empty() && cur != "/"; cur = ParentOf(cur)) {
        struct stat st {};
        if (stat(cur.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                SetErr(err, ENOTDIR);
                return -1;
            }
            break;
        }
        missing.push_back(cur);
    }
    int made = 0;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) {
            SetErr(err, errno);
            return -1;
        }
        ++made;
    }
    SetErr(err, 0);
    return made;
}

bool DeleteFile(std::string_view path, int* err) {
    std::string p = ResolvePath(path);
    struct stat st {};
    // lstat() looks at a link itself, so a link to a folder can be deleted while a real folder is
    // refused.
    if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetErr(err, EISDIR);
        return false;
    }
    if (unlink(p.c_str()) != 0) {
        SetErr(err, errno);
        return false;
    }
    SetErr(err, 0);
    return true;
}

bool MoveFile(std::string_view from, std::string_view to, int* err) {
    std::string src = ResolvePath(from), dst = ResolvePath(to);
    // No-replace rename where the file system offers it; elsewhere check first (a small race only).
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) {
        SetErr(err, 0);
        return true;
    }
    // Only these two errors can mean that the no-replace rename is unavailable. Any other, such as
    // EEXIST, is the real answer.
    if (errno != EINVAL && errno != ENOSYS) {
        SetErr(err, errno);
        return false;
    }
    if (Exists(dst)) {
        SetErr(err, EEXIST);
        return false;
    }
    if (rename(src.c_str(), dst.c_str()) != 0) {
        SetErr(err, errno);
        return false;
    }
    SetErr(err, 0);
    return true;
}

bool ReplaceFile(std::string_view from, std::string_view to, int* err) {
    std::string src = ResolvePath(from), dst = ResolvePath(to);
    if (rename(src.c_str(), dst.c_str()) != 0) {
        SetErr(err, errno);
        return false;
    }
    SetErr(err, 0);
    return true;
}

bool AtomicWriteFile(std::string_view path, std::string_view bytes, int* err) {
    std::string dst = ResolvePath(path);
    // The temporary file lies in the target's folder because rename() cannot cross file systems.
    // Readers of the path see the old contents or the new, never a part.
    std::string tmpl = dst + ".tmp-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        SetErr(err, errno);
        return false;
    }
    auto fail = [&](int e) {
        close(fd);
        unlink(name.data());
        SetErr(err, e);
        return false;
    };
    // mkostemp makes the file 0600; give it the permissions a plain new file would have.
    mode_t mask = umask(0);
    umask(mask);
    struct stat old {};
    // An existing file keeps its permission bits. A new one gets 0666 less the umask, so 0644 for
    // a umask of 022.
    mode_t mode = (stat(dst.c_str(), &old) == 0) ? (old.st_mode & 07777) : (0666 & ~mask);
    if (fchmod(fd, mode) != 0)
        return fail(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // empty file.
    if (fsync(fd) != 0)
        return fail(errno);
    if (close(fd) != 0) {
        // unlink() may change errno, so it is saved first. fail() is not used here since it would
        // close fd a second time, when the number may already belong to another file.
        int e = errno;
        unlink(name.data());
        SetErr(err, e);
        return false;
    }
    if (rename(name.data(), dst.c_str()) != 0) {
        int e = errno;
        unlink(name.data());
        SetErr(err, e);
        return false;
    }
    SetErr(err, 0);
    return true;
}

// Reads until read() returns 0. An empty file gives an empty string; nullopt is for failure alone.
std::optional<std::string> ReadWholeFile(std::string_view path, int* err) {
    std::string p = ResolvePath(path);
    int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetErr(err, errno);
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetErr(err, errno);
            close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    SetErr(err, 0);
    return out;
}

std::optional<int64_t> ModificationTime(std::string_view path) {
    struct stat st {};
    if (stat(ResolvePath(path).c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<int64_t>(st.st_mtim.tv_sec);
}

std::optional<uint64_t> FileSize(std::string_view path) {
    struct stat st {};
    if (stat(ResolvePath(path).c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Matches names without a dot too, which the general match below would refuse.
    if (pattern == "*.*")
        return true;
    // Iterative match with one back-track point for the last "*".
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Lets the last star swallow one more character and tries again behind it. With *.txt
            // and a.b.txt the first dot matches but b fails against t, so the star grows until it
            // covers a.b and the rest fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<DirEntry> ListFiles(std::string_view pattern) {
    std::string pat = ToSlashes(pattern);
    size_t slash = pat.find_last_of('/');
    // Only the part after the last slash is a pattern. A slash at 0 keeps the folder as /, since
    // an empty string would mean the current folder.
    std::string dir = slash == std::string::npos ? std::string() : pat.substr(0, slash == 0 ? 1 : slash);
    std::string leaf = slash == std::string::npos ? pat : pat.substr(slash + 1);
    std::string folder = dir.empty() ? std::string() : ResolvePath(dir);
    std::vector<DirEntry> out;
    for (const std::string& n : FolderNames(folder)) {
        if (!WildcardMatch(leaf, n))
            continue;
        DirEntry e;
        e.name = n;
        e.path = folder.empty() ? n : (folder.back() == '/' ? folder + n : folder + "/" + n);
        struct stat st {};
        e.isDirectory = stat(e.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace plat
