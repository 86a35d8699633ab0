#include "pombrel/ptdata/program_identity.h"

#include <cctype>
#include <limits>

#include "platform/core/version.h"
#include "pombrel/ptutilities/os_utilities.h"
#include "sdkx/module_paths.h"

namespace {

struct SIdentity_ {
    bool loaded = false;
    std::string company, product, productVersion, fileDescription, fileVersion, internalName, legal,
        privateBuild, specialBuild, versionText;
    uint32_t productVersionNumber = 0;
    uint32_t fileVersionNumber = 0;
    std::string userAgent;
};

SIdentity_& Identity() {
    static SIdentity_ identity;
    return identity;
}

bool EqualNoCase(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

} // namespace

bool LoadVersionInfo() {
    SFileVersionInfo info;
    if (!info.LoadForProgram())
        return false;
    SIdentity_ id;
    info.QueryValue("CompanyName", id.company);
    info.QueryValue("ProductName", id.product);
    info.QueryValue("ProductVersion", id.productVersion);
    info.QueryValue("FileDescription", id.fileDescription);
    info.QueryValue("FileVersion", id.fileVersion);
    info.QueryValue("InternalName", id.internalName);
    info.QueryValue("LegalCopyright", id.legal);
    info.QueryValue("PrivateBuild", id.privateBuild);
    info.QueryValue("SpecialBuild", id.specialBuild);
    id.versionText = VersionShownText(id.fileVersion);
    id.productVersion = NormalizeVersionText(id.productVersion);
    id.fileVersion = NormalizeVersionText(id.fileVersion);
    id.productVersionNumber = VersionTextToNumber(id.productVersion);
    id.fileVersionNumber = VersionTextToNumber(id.fileVersion);
    id.userAgent = id.product + "/" + std::to_string(id.fileVersionNumber);
    id.loaded = true;
    Identity() = std::move(id);
    return true;
}

bool IsVersionInfoLoaded() {
    return Identity().loaded;
}

const std::string& GetCompanyName() {
    return Identity().company;
}
const std::string& GetProductName() {
    return Identity().product;
}
const std::string& GetProductVersion() {
    return Identity().productVersion;
}
const std::string& GetFileDescription() {
    return Identity().fileDescription;
}
const std::string& GetFileVersion() {
    return Identity().fileVersion;
}
const std::string& GetInternalName() {
    return Identity().internalName;
}
const std::string& GetLegalCopyright() {
    return Identity().legal;
}
const std::string& GetPrivateBuild() {
    return Identity().privateBuild;
}
const std::string& GetSpecialBuild() {
    return Identity().specialBuild;
}
uint32_t GetProductVersionNumber() {
    return Identity().productVersionNumber;
}
uint32_t GetFileVersionNumber() {
    return Identity().fileVersionNumber;
}
const std::string& GetUserAgent() {
    return Identity().userAgent;
}
const std::string& GetVersionText() {
    return Identity().versionText;
}
std::string GetDisplayVersion() {
    return GetProductName() + " " + GetVersionText();
}
std::string GetBuildText() {
    return GetPrivateBuild() + " " + GetSpecialBuild();
}

std::string VersionShownText(const std::string& text) {
    std::string out;
    int parts = 1;
    for (char c : text) {
        if (c == ' ')
            continue;
        parts += c == ',' || c == '.' ? 1 : 0;
        out += (c == ',') ? '.' : c;
    }
    if (parts == 4 && out.size() >= 2 && out.compare(out.size() - 2, 2, ".0") == 0)
        out.erase(out.size() - 2);
    return out;
}

std::string NormalizeVersionText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ')
            continue;
        out += (c == ',') ? '.' : c;
    }
    size_t first = out.find('.');
    if (first != std::string::npos) {
        size_t second = out.find('.', first + 1);
        if (second != std::string::npos)
            out.erase(second, 1);
    }
    return out;
}

uint32_t VersionTextToNumber(const std::string& text) {
    uint64_t value = 0;
    bool any = false;
    for (char c : text) {
        if (c == '.')
            continue;
        if (c < '0' || c > '9')
            break;
        any = true;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > std::numeric_limits<uint32_t>::max())
            return 0;
    }
    return any ? static_cast<uint32_t>(value) : 0;
}

std::string VersionNumberToText(uint32_t number) {
    std::string text = std::to_string(number);
    if (text.size() < 3) {
        // Too short for the major.minor.build form.
        if (text.size() == 2)
            text.insert(1, ".");
        return text;
    }
    text.insert(1, ".");
    if (text.size() > 2 && text[2] == '5')
        text.insert(3, "0");
    if (text.size() >= 4)
        text.insert(4, ".");
    return text;
}

std::string ProgramSuffixOf(const std::string& programName, const std::string& productName) {
    if (programName.size() < productName.size())
        return std::string();
    for (size_t i = 0; i < productName.size(); ++i)
        if (!EqualNoCase(programName[i], productName[i]))
            return std::string();
    return programName.substr(productName.size());
}

std::string GetProgramSuffix() {
    if (GetModuleFileLeaf().empty())
        InitModulePaths();
    const std::string product = IsVersionInfoLoaded() ? GetProductName() : std::string(plat::kProductName);
    return ProgramSuffixOf(GetModuleStem(), product);
}

std::string MakeProgramName(const std::string& prefix, const std::string& extension) {
    return prefix + GetProgramSuffix() + extension;
}

void ResetVersionInfoForTest() {
    Identity() = SIdentity_();
}
