// Settings of the client and the deck builder: one tree named after the company and the product (both from
// the version block), so that the two programs share it. SRegistry names one key of that tree (the
// product's key or a section below it) and reads and writes typed values with defaults; every call opens
// the key, works and closes it. The tree lives in the platform's settings store.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class SettingsStore;
}

// The store that holds the tree: the user's store unless another was set (tests point it at a temporary
// folder); null restores the user's store.
plat::SettingsStore& GetRegistryStore();
void SetRegistryStore(plat::SettingsStore* store);

// Three-state options are stored as texts: -1 "", 0 "off", 1 "on", 2 "once".
const std::string& GetOptionText(int value);
// The value of an option text; any other text is a programming slip (logged) and gives -2.
int GetOptionValue(const std::string& text);

class SRegistry {
public:
    // Open modes.
    static constexpr int kNoOpen = 0;
    static constexpr int kCreate = 1; // create the key when missing
    static constexpr int kQuery = 2;  // open the key for querying (records the result)

    // Result codes kept in GetLastError (the registry's own numbers).
    static constexpr long kOk = 0;
    static constexpr long kFileNotFound = 2;
    static constexpr long kMoreData = 234;
    static constexpr long kWriteFault = 29;

    // Dispositions reported by a create.
    static constexpr uint32_t kCreatedNewKey = 1;
    static constexpr uint32_t kOpenedExistingKey = 2;

    // A nonempty base path is used as it is; an empty one gives the product's key
    // "SOFTWARE\<company>\<product>"; a nonempty section adds "\<section>".
    SRegistry(const std::string& base, const std::string& section, int mode);
    // The product's key with that section (created), then WriteDefaultIfAbsent(valueName, defaultText).
    SRegistry(const std::string& section, const std::string& valueName, const std::string& defaultText);
    ~SRegistry();
    SRegistry(const SRegistry&) = delete;
    SRegistry& operator=(const SRegistry&) = delete;

    // A 32-bit number; the default when the key or value is missing, and (with a log line) when the value
    // has another type.
    int32_t Query(const std::string& name, int32_t def);
    // A text; the default when the key or value is missing; a value of any type gives its bytes.
    std::string QueryString(const std::string& name, const std::string& def);
    // False when the key does not exist (it is not created here) or the write failed.
    bool SetDword(const std::string& name, int32_t value);
    bool SetString(const std::string& name, const std::string& text);
    // Writes the default when the stored text is missing or empty; true when it wrote.
    bool WriteDefaultIfAbsent(const std::string& name, const std::string& def);
    // Removes a value (the home-folder and remembered-folder code never needs it; tests and tools do).
    bool DeleteValue(const std::string& name);

    const std::string& GetKeyPath() const { return m_keyPath; }
    long GetLastError() const { return m_lastError; }
    uint32_t GetDisposition() const { return m_disposition; }

    // "SOFTWARE\<company>\<product>" from the loaded version block.
    static std::string ProductKeyPath();

private:
    class SKeyExSentry_;
    friend class SKeyExSentry_;

    std::string m_keyPath;
    long m_lastError = 0;
    uint32_t m_disposition = 0;
};

// Option helpers on the product's key: option texts read with a default value, written as texts.
int ReadEnumOption(const std::string& section, const std::string& name, int def);
bool WriteEnumOption(const std::string& section, const std::string& name, int value);
// Writes the option 0 ("off") or 1 ("on").
bool SetOptionFlag(const std::string& section, const std::string& name, bool on);
// True when the option reads as 1 ("on").
bool IsOptionSet(const std::string& section, const std::string& name, int def);

// The same in the section "Options".
int ReadOptionsEnumOption(const std::string& name, int def);
bool WriteOptionsEnumOption(const std::string& name, int value);
bool SetOptionsOptionFlag(const std::string& name, bool on);
bool IsOptionsOptionSet(const std::string& name, int def);

// The values the client reads and writes, with their types and defaults: one table, so that a default
// is written down once. Value names that end in ':' or '+' are prefixes ("Chat:" + a name).
struct SRegistryValue {
    enum class Type { Dword, String, Option };
    const char* section; // "" for the product key's root
    const char* name;
    Type type;
    int32_t dwordDefault;      // Dword: the default; Option: the default value (-1..2)
    const char* stringDefault; // String: the default
};
// Null when the value is not in the table. Prefix entries match any name that begins with the prefix.
const SRegistryValue* FindRegistryValue(const std::string& section, const std::string& name);
// The whole table, for tools and tests.
const SRegistryValue* RegistryValuesBegin();
const SRegistryValue* RegistryValuesEnd();

// Reads a value of the table with its own default (a value not in the table reads as 0 or "").
int32_t QueryRegistryValue(const std::string& section, const std::string& name);
std::string QueryRegistryString(const std::string& section, const std::string& name);
