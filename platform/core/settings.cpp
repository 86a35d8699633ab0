/*
 * Keeps typed settings in one INI file and answers registry-like calls from a parsed tree of keys.
 * Reads go through Load_, which hands out a shared constant tree and parses again when the file's
 * stamp differs from the cached one. Changes go through Modify_, which takes the lock file, parses
 * afresh, lets a small function edit a private copy and replaces the file if that function reports
 * a change. Tree::Parse and Tree::Write must stay mirror images, or settings would change on their
 * way through the file. A mutex guards the cache within one store; the lock file orders writers
 * across stores and processes.
 */
#include "platform/core/settings.h"

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/text_lines.h"
#include "platform/core/version.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr size_t kMaxFileSize = 16u << 20; // a settings file beyond this is not ours to parse
constexpr const char* kFileName = "Orbhold.ini";
// The first line of every file the store writes. It is the writer's, not a comment to keep: reading it back
// as one would add a copy with every write.
constexpr std::string_view kHeaderLine =
    "; Orbhold settings. Values: name=sz:text or name=dword:number; % escapes bytes.";

// Strips backslashes at both ends, so "\Options\" and "Options" name the same key and "\" alone
// names the product key. Backslashes between levels stay.
std::string NormalizeSection(std::string_view s) {
    while (!s.empty() && s.front() == '\\')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == '\\')
        s.remove_suffix(1);
    return std::string(s);
}

// Percent escapes keep every byte of names and texts on one line and away from the INI syntax.
std::string Escape(std::string_view s, std::string_view specials) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char c : s) {
        // Without the unsigned cast a byte such as 0xC3 could be negative, count as a control
        // character and index hex out of range. As it is, UTF-8 bytes pass through unchanged.
        auto u = static_cast<unsigned char>(c);
        // The percent sign is escaped whatever the specials are: the text "100%41" is stored as
        // "100%2541" and comes back whole instead of as "100A".
        if (u < 0x20 || u == 0x7F || c == '%' || specials.find(c) != std::string_view::npos) {
            out.push_back('%');
            // High digit first: '=' is 0x3D, so it becomes "%3D".
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Gives 0 to 15 for a hex digit in either letter case and -1 for other characters, which Unescape
// uses to tell an escape from a plain percent sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A percent sign without two hex digits after it is kept as text, so a hand-written "50%"
        // reads as "50%". The bound i + 2 < size still admits an escape at the very end.
        if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Parse splits a line at its first '=' and judges it by its first character, so these must not
// appear bare in a name. Text values need no such list: what follows "sz:" is taken whole.
constexpr std::string_view kNameSpecials = "=[];#";
constexpr std::string_view kSectionSpecials = "[]";

} // namespace

std::string SettingValue::Bytes() const {
    switch (type) {
    case SettingType::String: {
        std::string b = text;
        b.push_back('\0');
        return b;
    }
    case SettingType::Dword: {
        // Shifting fixes the byte order whatever the machine's own is: 0x01020304 gives 04 03 02
        // 01.
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(i)] = static_cast<char>((dword >> (8 * i)) & 0xFF);
        return b;
    }
    default:
        return {};
    }
}

// The parsed file. Once Load_ has put a tree in the cache it is shared as const; edits happen on
// the copy that Modify_ makes.
struct SettingsStore::Tree {
    struct Value {
        std::string name;
        SettingValue value;
    };
    struct Key {
        std::string path; // "" for the product key
        std::vector<Value> values;
        std::vector<std::string> extra; // lines kept as they were (comments, lines not understood)
    };
    std::vector<Key> keys;

    // Linear search without regard to letter case. The pointer points into the vector, so it holds
    // only until keys are added or removed.
    Key* Find(std::string_view path) {
        for (Key& k : keys)
            if (EqualNoCase(k.path, path))
                return &k;
        return nullptr;
    }
    const Key* Find(std::string_view path) const { return const_cast<Tree*>(this)->Find(path); }

    // Creates the key and its parents; true when the key itself was new.
    bool Create(const std::string& path) {
        bool created = false;
        size_t pos = 0;
        std::string prefix;
        // The product key is made along with whatever section is asked for, so a tree with
        // sections has it too. It counts as created only when it was the key asked for.
        if (!Find("")) {
            keys.insert(keys.begin(), Key{});
            created = path.empty();
        }
        while (!path.empty()) {
            size_t j = path.find('\\', pos);
            // The prefix runs from the start of the path, not from pos: "A\B\C" yields "A", "A\B"
            // and then "A\B\C". Only the last, where no backslash is left, sets created.
            prefix = path.substr(0, j);
            if (!Find(prefix)) {
                keys.push_back(Key{prefix, {}, {}});
                if (j == std::string::npos)
                    created = true;
            }
            if (j == std::string::npos)
                break;
            pos = j + 1;
        }
        return created;
    }

    static Value* FindValue(Key& k, std::string_view name) {
        for (Value& v : k.values)
            if (EqualNoCase(v.name, name))
                return &v;
        return nullptr;
    }

    // Reads line by line and does not fail: a line it cannot use is logged and kept in extra, so
    // the next write puts it back. Blank lines are dropped.
    static Tree Parse(std::string_view text, const std::string& fileForLog) {
        Tree t;
        std::string current; // lines before any header belong to the product key
        bool haveCurrent = false;
        size_t lineNo = 0;
        while (!text.empty()) {
            size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
            ++lineNo;
            line = WithoutCr(line);
            if (line.empty())
                continue;
            if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
                // Unescaping comes after the brackets are cut off, so an escaped bracket inside
                // the name cannot end the header early. Create also supplies parents that have no
                // header of their own, and a repeated header continues the same key.
                current = NormalizeSection(Unescape(line.substr(1, line.size() - 2)));
                t.Create(current);
                haveCurrent = true;
                continue;
            }
            if (line == kHeaderLine)
                continue; // also heals files that collected copies of it
            if (!haveCurrent) {
                t.Create("");
                haveCurrent = true;
            }
            // Looked up again for each line because Create may have moved the keys in memory. It
            // is found, since current was created above.
            Key* k = t.Find(current);
            if (line.front() == ';' || line.front() == '#') {
                k->extra.emplace_back(line);
                continue;
            }
            size_t eq = line.find('=');
            // The type stays None until a value has been read in full; None is the mark for a line
            // not understood.
            SettingValue v;
            if (eq != std::string_view::npos) {
                std::string_view data = line.substr(eq + 1);
                if (data.substr(0, 3) == "sz:") {
                    v = SettingValue::String(Unescape(data.substr(3)));
                } else if (data.substr(0, 6) == "dword:") {
                    std::string num(data.substr(6));
                    char* end = nullptr;
                    errno = 0;
                    // Base 0 also takes "0x10" as 16 and "010" as 8; Write puts out plain decimal.
                    // The end pointer must reach the terminator, so "3x" is refused.
                    unsigned long long n = std::strtoull(num.c_str(), &end, 0);
                    // strtoull accepts a minus sign and wraps the number round, hence the separate
                    // test for '-'. 4294967295 is the largest number taken; 4294967296 fails the
                    // last comparison.
                    if (!num.empty() && num[0] != '-' && end && *end == '\0' && errno == 0 &&
                        n <= 0xFFFFFFFFull)
                        v = SettingValue::Dword(static_cast<uint32_t>(n));
                }
            }
            if (v.type == SettingType::None) {
                LogLine(2, "Settings: " + fileForLog + " line " + std::to_string(lineNo) +
                               " not understood; kept as it is");
                k->extra.emplace_back(line);
                continue;
            }
            std::string name = Unescape(line.substr(0, eq));
            // When a name is repeated within a key, the last value wins but keeps the place and
            // spelling of the first.
            if (Value* old = FindValue(*k, name))
                old->value = std::move(v);
            else
                k->values.push_back(Value{std::move(name), std::move(v)});
        }
        return t;
    }

    // Builds the whole file text. An empty product key still gets its "[]" header, which Parse
    // reads back as the key "", so its existence survives the file.
    std::string Write() const {
        std::string out = std::string(kHeaderLine) + "\n";
        auto writeKey = [&out](const Key& k) {
            out += "[" + Escape(k.path, kSectionSpecials) + "]\n";
            for (const Value& v : k.values) {
                out += Escape(v.name, kNameSpecials);
                if (v.value.type == SettingType::Dword)
                    out += "=dword:" + std::to_string(v.value.dword) + "\n";
                else
                    out += "=sz:" + Escape(v.value.text, {}) + "\n";
            }
            // Kept lines follow the values of their key, so a comment may move down within its
            // section but does not leave it. They go out unescaped, as they were read.
            for (const std::string& line : k.extra)
                out += line + "\n";
        };
        if (const Key* root = Find(""))
            writeKey(*root);
        for (const Key& k : keys)
            if (!k.path.empty())
                writeKey(k);
        return out;
    }
};

// m_file is built from the member m_folder because the parameter has been moved from by then; this
// needs m_folder declared before m_file. The constructor does not touch the disk.
SettingsStore::SettingsStore(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_file(m_folder / kFileName) {}

SettingsStore::~SettingsStore() = default;

std::filesystem::path SettingsStore::DefaultFolder() {
    // This folder is taken as it is, with no product folder added below it. An empty variable
    // counts as unset.
    if (const char* d = std::getenv("ORBHOLD_CONFIG_DIR"); d && *d)
        return d;
    const std::string product(kCompanyName);
    // A relative XDG_CONFIG_HOME is passed over, as it would make the place of the settings depend
    // on the working directory.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
        return std::filesystem::path(x) / product;
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".config" / product;
    // With no home folder known, the user number in the name gives each user a separate path.
    return std::filesystem::path("/tmp") / ("orbhold-config-" + std::to_string(getuid())) / product;
}

SettingsStore& SettingsStore::User() {
    // The folder is settled on the first call; later changes to the environment do not move this
    // store.
    static SettingsStore store(DefaultFolder());
    return store;
}

std::string SettingsStore::ProductKeyPath() {
    return "SOFTWARE\\" + std::string(kCompanyName) + "\\" + std::string(kProductName);
}

std::string SettingsStore::SectionOfKeyPath(std::string_view keyPath) {
    const std::string product = ProductKeyPath();
    std::string path = NormalizeSection(keyPath);
    if (EqualNoCase(path, product))
        return {};
    // The character after the prefix must be a backslash, otherwise "SOFTWARE\Orbhold\OrbholdX"
    // would count as lying below the product key. The prefix is 24 characters long there, so
    // "SOFTWARE\Orbhold\Orbhold\Options" is cut at 25 and gives "Options".
    if (path.size() > product.size() && path[product.size()] == '\\' &&
        EqualNoCase(std::string_view(path).substr(0, product.size()), product))
        return path.substr(product.size() + 1);
    return path;
}

namespace {

// What tells a file's versions apart: device, inode, size, modification and change times.
template <class Stamp> Stamp StampOf_(const struct stat& st) {
    // The order must follow the fields of FileStamp. The leading true is its valid flag, so a
    // stamp that was never filled in cannot equal one taken from a file.
    return Stamp{true,
                 static_cast<uint64_t>(st.st_dev),
                 static_cast<uint64_t>(st.st_ino),
                 static_cast<uint64_t>(st.st_size),
                 static_cast<int64_t>(st.st_mtim.tv_sec),
                 static_cast<int64_t>(st.st_mtim.tv_nsec),
                 static_cast<int64_t>(st.st_ctim.tv_sec),
                 static_cast<int64_t>(st.st_ctim.tv_nsec)};
}

} // namespace

// Returns null with an errno value in status when the file cannot be read. A missing file is no
// error: it gives an empty tree and status 0, so lookups end in ENOENT.
std::shared_ptr<const SettingsStore::Tree> SettingsStore::Load_(int& status, bool fresh) const {
    status = 0;
    // A file whose stamp matches the cached parse needs no opening: one call to the system instead of three.
    if (!fresh) {
        struct stat st {};
        // A failed stat is not reported here; the open below meets the same trouble and sorts out
        // its cause.
        if (stat(m_file.c_str(), &st) == 0) {
            const auto stamp = StampOf_<FileStamp>(st);
            std::lock_guard lock(m_mutex);
            if (m_cache && m_cacheStamp == stamp)
                return m_cache;
        }
    }
    int fd = open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::make_shared<const Tree>();
        status = errno;
        return nullptr;
    }
    struct stat st {};
    // The stamp comes from the open descriptor, so it belongs to the file being read even if
    // another one is renamed over the path meanwhile. It is taken before reading, so that a later
    // change can show as a different stamp.
    if (fstat(fd, &st) != 0) {
        status = errno;
        close(fd);
        return nullptr;
    }
    const auto stamp = StampOf_<FileStamp>(st);
    std::lock_guard lock(m_mutex);
    // Checked again under the mutex: a thread that waited here while another one parsed the same
    // file takes that result. The mutex is then held to the end, so one store parses once at a
    // time.
    if (!fresh && m_cache && m_cacheStamp == stamp) {
        close(fd);
        return m_cache;
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
        close(fd);
        LogLine(2, "Settings: " + m_file.string() + " is too large to be a settings file; not read");
        status = EFBIG;
        return nullptr;
    }
    std::string text;
    char buf[8192];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            status = errno;
            close(fd);
            return nullptr;
        }
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxFileSize)
            break;
    }
    close(fd);
    // Replacing the pointer leaves readers of the previous tree undisturbed; their shared_ptr
    // keeps it alive until they are done.
    m_cache = std::make_shared<const Tree>(Tree::Parse(text, m_file.string()));
    m_cacheStamp = stamp;
    return m_cache;
}

// Read-modify-write under the lock file. fn(tree, changed) returns a status and sets changed when the tree
// must be written back.
template <class Fn> int SettingsStore::Modify_(Fn&& fn) {
    int err = 0;
    if (MakeDirectories(m_folder.string(), &err) < 0)
        return err ? err : EIO;
    // The lock sits on a file of its own because a write replaces the settings file. A lock on
    // that file would stay with the old inode, and the next writer would lock the new one without
    // waiting.
    const std::string lockPath = m_file.string() + ".lock";
    // Each call opens its own descriptor, and flock works per open file, so threads of one process
    // also exclude each other.
    int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return errno;
    // Blocks without a time limit until the other writer is done; a signal only restarts the wait.
    while (flock(lockFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int e = errno;
            close(lockFd);
            return e;
        }
    }
    int status = 0;
    // The stamp (inode, size, coarse mtime) cannot tell every change by another writer apart; a write based
    // on a stale parse would put old values back.
    std::shared_ptr<const Tree> current = Load_(status, true);
    // If the file exists but could not be read, status carries the reason and nothing is written,
    // so unread settings are not replaced by an empty tree.
    if (current) {
        // Works on a copy because the loaded tree is const and also sits in the cache. The cache
        // is left as it is: after the write the file's new stamp makes the next load parse again.
        Tree tree = *current;
        bool changed = false;
        status = fn(tree, changed);
        // Both conditions matter: an error from fn leaves the file alone, and storing a value it
        // already has causes no write.
        if (status == 0 && changed) {
            if (!AtomicWriteFile(m_file.string(), tree.Write(), &err))
                status = err ? err : EIO;
        }
    }
    flock(lockFd, LOCK_UN);
    close(lockFd);
    return status;
}

int SettingsStore::CreateKey(std::string_view section, bool* created) {
    const std::string path = NormalizeSection(section);
    // Every option read creates its key first: a key the file already has needs neither the lock nor a
    // fresh parse, and a reader never waits behind another process's write.
    int status = 0;
    if (auto t = Load_(status); t && t->Find(path)) {
        if (created)
            *created = false;
        return 0;
    }
    bool made = false;
    // The key is looked for again under the lock, since another process may have made it after the
    // check above. Then made stays false and the file is not rewritten.
    status = Modify_([&](Tree& t, bool& changed) {
        const size_t before = t.keys.size();
        made = t.Create(path); // also makes missing parents
        changed = t.keys.size() != before;
        return 0;
    });
    if (created)
        *created = status == 0 && made;
    return status;
}

bool SettingsStore::KeyExists(std::string_view section) const {
    int status = 0;
    auto t = Load_(status);
    return t && t->Find(NormalizeSection(section));
}

int SettingsStore::QueryValue(std::string_view section, std::string_view name, SettingValue& out) const {
    int status = 0;
    auto t = Load_(status);
    // Here the status is a file error, kept apart from the ENOENT of a missing key or value. In
    // both cases out is left untouched.
    if (!t)
        return status;
    const Tree::Key* k = t->Find(NormalizeSection(section));
    if (!k)
        return ENOENT;
    for (const auto& v : k->values)
        if (EqualNoCase(v.name, name)) {
            out = v.value;
            return 0;
        }
    return ENOENT;
}

int SettingsStore::SetValue(std::string_view section, std::string_view name, const SettingValue& value) {
    // Refused before taking the lock: Write knows only two forms and would store a None value as
    // an empty string.
    if (value.type != SettingType::String && value.type != SettingType::Dword)
        return EINVAL;
    const std::string path = NormalizeSection(section);
    return Modify_([&](Tree& t, bool& changed) {
        Tree::Key* k = t.Find(path);
        if (!k)
            return ENOENT;
        if (Tree::Value* v = Tree::FindValue(*k, name)) {
            // Compares type as well as content, so the number 1 replacing the text "1" counts as a
            // change. The name keeps its stored spelling.
            changed = !(v->value == value);
            v->value = value;
        } else {
            k->values.push_back(Tree::Value{std::string(name), value});
            changed = true;
        }
        return 0;
    });
}

int SettingsStore::DeleteValue(std::string_view section, std::string_view name) {
    const std::string path = NormalizeSection(section);
    return Modify_([&](Tree& t, bool& changed) {
        Tree::Key* k = t.Find(path);
        if (!k)
            return ENOENT;
        for (auto it = k->values.begin(); it != k->values.end(); ++it)
            if (EqualNoCase(it->name, name)) {
                // The erase invalidates the iterator, so the loop must be left at once.
                k->values.erase(it);
                changed = true;
                return 0;
            }
        return ENOENT;
    });
}

int SettingsStore::DeleteKey(std::string_view section) {
    const std::string path = NormalizeSection(section);
    return Modify_([&](Tree& t, bool& changed) {
        if (!t.Find(path))
            return ENOENT;
        // The backslash test limits the match to real sub-keys: deleting "A" takes "A\B" but not
        // "AB". An empty path matches every key. Lines kept in the removed keys go with them.
        std::erase_if(t.keys, [&](const Tree::Key& k) {
            return path.empty() || EqualNoCase(k.path, path) ||
                   (k.path.size() > path.size() && k.path[path.size()] == '\\' &&
                    EqualNoCase(std::string_view(k.path).substr(0, path.size()), path));
        });
        changed = true;
        return 0;
    });
}

std::vector<std::string> SettingsStore::ValueNames(std::string_view section) const {
    std::vector<std::string> names;
    int status = 0;
    auto t = Load_(status);
    // A file that cannot be read gives the same empty list as a missing key.
    if (!t)
        return names;
    if (const Tree::Key* k = t->Find(NormalizeSection(section)))
        for (const auto& v : k->values)
            names.push_back(v.name);
    return names;
}

uint32_t SettingsStore::GetDword(std::string_view section, std::string_view name, uint32_t def) const {
    SettingValue v;
    // A failure to read the file also ends in the default, with no message from here.
    if (QueryValue(section, name, v) != 0)
        return def;
    if (v.type != SettingType::Dword) {
        LogLine(2, "Settings: [" + std::string(section) + "] " + std::string(name) + ": unexpected type " +
                       std::to_string(static_cast<uint32_t>(v.type)) + ", using default value " +
                       std::to_string(def) + ".");
        return def;
    }
    return v.dword;
}

std::string SettingsStore::GetString(std::string_view section, std::string_view name,
                                     std::string_view def) const {
    SettingValue v;
    if (QueryValue(section, name, v) != 0)
        return std::string(def);
    if (v.type != SettingType::String) {
        LogLine(2, "Settings: [" + std::string(section) + "] " + std::string(name) + ": unexpected type " +
                       std::to_string(static_cast<uint32_t>(v.type)) + ", using default value \"" +
                       std::string(def) + "\".");
        return std::string(def);
    }
    return v.text;
}

bool SettingsStore::SetDword(std::string_view section, std::string_view name, uint32_t value) {
    // Two separate turns under the lock when the key is new. If another process deletes the key in
    // between, SetValue returns ENOENT and the result is false.
    return CreateKey(section) == 0 && SetValue(section, name, SettingValue::Dword(value)) == 0;
}

bool SettingsStore::SetString(std::string_view section, std::string_view name, std::string_view value) {
    return CreateKey(section) == 0 && SetValue(section, name, SettingValue::String(value)) == 0;
}

} // namespace plat
