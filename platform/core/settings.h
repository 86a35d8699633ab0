// Settings store standing in for the user's registry tree of the product.
//
// One INI file, "Orbhold.ini", in a folder (by default $ORBHOLD_CONFIG_DIR, else $XDG_CONFIG_HOME/Orbhold,
// else ~/.config/Orbhold). It holds the product's key ("SOFTWARE\Orbhold\Orbhold" in registry words) and
// its sub-keys. A key is named by its section: "" is the product key itself, "Options", "Debug",
// "UserInput", and deeper keys join levels with "\" ("A\B"). Key and value names compare without regard
// to ASCII letter case and keep the case they were created with.
//
// Values are typed: a string (type 1) or a 32-bit number (type 4). Every call reads the file afresh (a
// cached parse is reused while the file is unchanged), so two programs sharing the file see each other's
// writes. Writes are read-modify-write under an exclusive flock on "Orbhold.ini.lock" and replace the file
// atomically (temporary file + rename).
//
// Status numbers are errno values: 0 success, ENOENT (2) when the key or value does not exist, others for
// file failures. They match the registry's "not found" number, which callers treat as silent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class SettingType : uint32_t { None = 0, String = 1, Dword = 4 };

struct SettingValue {
    SettingType type = SettingType::None;
    std::string text;   // String
    uint32_t dword = 0; // Dword

    static SettingValue String(std::string_view s) { return {SettingType::String, std::string(s), 0}; }
    static SettingValue Dword(uint32_t v) { return {SettingType::Dword, {}, v}; }

    // The value's bytes as the registry held them: text plus a terminating zero, or 4 little-endian bytes.
    std::string Bytes() const;
    bool operator==(const SettingValue&) const = default;
};

class SettingsStore {
public:
    // A store whose file lives in the folder (created on first write).
    explicit SettingsStore(std::filesystem::path folder);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The user's folder (see above) and the process-wide store on it.
    static std::filesystem::path DefaultFolder();
    static SettingsStore& User();

    // The product key's registry path: "SOFTWARE\" + company + "\" + product.
    static std::string ProductKeyPath();
    // Maps a registry key path to a section: the product key path (any case) gives "", a path below it the
    // rest after its "\"; any other path is returned unchanged (a section of its own).
    static std::string SectionOfKeyPath(std::string_view keyPath);

    const std::filesystem::path& FilePath() const { return m_file; }

    // --- Registry-like primitives (status numbers as above) ---

    // Creates the key and every missing parent; *created tells whether the key itself was new.
    int CreateKey(std::string_view section, bool* created = nullptr);
    bool KeyExists(std::string_view section) const;
    // ENOENT when the key or the value is missing.
    int QueryValue(std::string_view section, std::string_view name, SettingValue& out) const;
    // Writes into an existing key only (ENOENT when the key is missing). A value of type None is refused
    // (EINVAL).
    int SetValue(std::string_view section, std::string_view name, const SettingValue& value);
    int DeleteValue(std::string_view section, std::string_view name);
    // Deletes the key with its sub-keys and values.
    int DeleteKey(std::string_view section);
    // Names of the values of a key, in file order (empty when the key is missing).
    std::vector<std::string> ValueNames(std::string_view section) const;

    // --- Convenience for platform code and tests ---

    // The number, or the default when the key or value is missing; a value of another type gives the
    // default and a log line (level 2).
    uint32_t GetDword(std::string_view section, std::string_view name, uint32_t def) const;
    // The text, or the default when missing; a value of another type gives the default and a log line.
    std::string GetString(std::string_view section, std::string_view name, std::string_view def) const;
    // Create the key when missing, then write. True on success.
    bool SetDword(std::string_view section, std::string_view name, uint32_t value);
    bool SetString(std::string_view section, std::string_view name, std::string_view value);

private:
    struct Tree;
    // fresh: parse the file even when its stamp matches the cached parse (writes must start from the file).
    std::shared_ptr<const Tree> Load_(int& status, bool fresh = false) const;
    template <class Fn> int Modify_(Fn&& fn);

    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const Tree> m_cache;
    mutable struct FileStamp {
        bool valid = false;
        uint64_t dev = 0, ino = 0, size = 0;
        int64_t mtimeSec = 0, mtimeNsec = 0;
        int64_t ctimeSec = 0, ctimeNsec = 0; // a change of the file's mode too
        bool operator==(const FileStamp&) const = default;
    } m_cacheStamp;
};

} // namespace plat
