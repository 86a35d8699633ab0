#include "pombrel/ptdata/dir_sentry.h"

#include "platform/core/files.h"
#include "platform/core/machine.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptutilities/os_utilities.h"

namespace PT {

void BSwaps::Swap() {
    std::string stored;
    Get(stored);
    if (stored == m_text)
        return;
    std::string former = m_text;
    m_text = stored;
    Set(former);
}

bool CSwapsDir::Get(std::string& out) {
    out = plat::CurrentDirectory();
    return !out.empty();
}

bool CSwapsDir::Set(const std::string& path) {
    if (path.empty())
        return true;
    if (!plat::DirectoryExists(path) && !MkDirectory(path))
        return false;
    if (!plat::SetCurrentDirectory(path)) {
        Log(kLogFailure) << "CSwapsDir: can't change to " << path << std::endl;
        return false;
    }
    return true;
}

CSwapsReg::CSwapsReg(std::string& text, std::string valueName, std::string section,
                     const std::string& defaultText)
    : BSwaps(text), m_valueName(std::move(valueName)), m_section(std::move(section)) {
    SRegistry reg(m_section, m_valueName, defaultText);
}

bool CSwapsReg::Get(std::string& out) {
    SRegistry reg(std::string(), m_section, SRegistry::kCreate);
    out = reg.QueryString(m_valueName, std::string());
    return true;
}

bool CSwapsReg::Set(const std::string& text) {
    SRegistry reg(std::string(), m_section, SRegistry::kCreate);
    return reg.SetString(m_valueName, text);
}

CDirSentry::CDirSentry() : m_dir(m_saved) {
    m_dir.Swap();
}

CDirSentry::CDirSentry(std::string& outside) : m_dir(outside) {
    m_dir.Swap();
}

CDirSentry::~CDirSentry() {
    m_dir.Swap();
}

CRegDirSentry::CRegDirSentry(const std::string& valueName, const std::string& section,
                             const std::string& defaultFolder)
    : m_dir(m_folder), m_reg(m_folder, valueName, section, defaultFolder) {
    Exchange_();
}

CRegDirSentry::~CRegDirSentry() {
    Exchange_();
}

void CRegDirSentry::Exchange_() {
    std::string current;
    m_dir.Get(current);
    std::string remembered;
    m_reg.Get(remembered);
    if (current != remembered) {
        m_dir.Set(remembered);
        m_reg.Set(current);
    }
    m_folder = remembered;
}

} // namespace PT
