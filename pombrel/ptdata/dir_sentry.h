// Folder sentries: a swap exchanges a text held by the program with a value kept elsewhere (the current
// directory, or a setting). A sentry swaps when it is built and again when it ends, so whatever changed in
// between (a file dialog wandering off) is carried back out.
#pragma once

#include <string>

namespace PT {

class BSwaps {
public:
    explicit BSwaps(std::string& text) : m_text(text) {}
    virtual ~BSwaps() = default;
    virtual bool Get(std::string& out) = 0;
    virtual bool Set(const std::string& text) = 0;
    // Reads the store; when it differs from the program-side text the two are exchanged.
    void Swap();

protected:
    std::string& m_text;
};

// The store is the process's current directory.
class CSwapsDir : public BSwaps {
public:
    using BSwaps::BSwaps;
    bool Get(std::string& out) override;
    // Empty: nothing (true). A missing folder is created (one level); false when that or the change fails.
    bool Set(const std::string& path) override;
};

// The store is a string setting of the product's key.
class CSwapsReg : public BSwaps {
public:
    // Writes the default when the value is missing or empty.
    CSwapsReg(std::string& text, std::string valueName, std::string section, const std::string& defaultText);
    bool Get(std::string& out) override;
    bool Set(const std::string& text) override;

private:
    std::string m_valueName;
    std::string m_section;
};

// Keeps the current directory: restored when the sentry ends.
class CDirSentry {
public:
    CDirSentry();
    // Changes to the directory in the outside text and leaves the former current directory there.
    explicit CDirSentry(std::string& outside);
    virtual ~CDirSentry();
    CDirSentry(const CDirSentry&) = delete;
    CDirSentry& operator=(const CDirSentry&) = delete;

private:
    std::string m_saved; // the directory to return to (unused with an outside text)
    CSwapsDir m_dir;
};

// While it lives the current directory is the folder remembered in a setting (created when missing); when
// it ends, the folder that is current then is remembered and the former current directory comes back.
class CRegDirSentry {
public:
    CRegDirSentry(const std::string& valueName, const std::string& section, const std::string& defaultFolder);
    virtual ~CRegDirSentry();
    CRegDirSentry(const CRegDirSentry&) = delete;
    CRegDirSentry& operator=(const CRegDirSentry&) = delete;

    // The folder text (the remembered folder while the sentry lives).
    const std::string& GetFolderText() const { return m_folder; }

private:
    void Exchange_();

    std::string m_folder;
    CSwapsDir m_dir;
    CSwapsReg m_reg;
};

} // namespace PT
