// The program's identity from its version block: the company and product names name the settings tree,
// the product name is part of file names, web addresses and messages, and the packed file version is the
// version the client announces. Read once at start-up by LoadVersionInfo; read-only afterwards.
#pragma once

#include <cstdint>
#include <string>

// Reads the running program's version block into the stored strings; false when it cannot be read (the
// reader logs why).
bool LoadVersionInfo();
// True once LoadVersionInfo succeeded.
bool IsVersionInfoLoaded();

const std::string& GetCompanyName();
const std::string& GetProductName();
const std::string& GetProductVersion(); // normalised ("1, 8, 0, 0" -> "1.80.0")
const std::string& GetFileDescription();
const std::string& GetFileVersion(); // normalised
const std::string& GetInternalName();
const std::string& GetLegalCopyright();
const std::string& GetPrivateBuild();
const std::string& GetSpecialBuild();

uint32_t GetProductVersionNumber();
// The version the client announces (login, version message, challenge data).
uint32_t GetFileVersionNumber();
// Product name, '/', file version number in decimal: the agent text of every HTTP request.
const std::string& GetUserAgent();
// The version as a person reads it, the file version's numbers joined by '.' ("0, 1, 0, 0" -> "0.1.0"):
// what the start pages, the log and --version show. The normalised text is only what the number is made of.
const std::string& GetVersionText();
// Product name, ' ', the version text.
std::string GetDisplayVersion();
// Private build, ' ', special build.
std::string GetBuildText();

// Blanks removed, ',' -> '.', then a last part "0" of four dropped: "0, 1, 0, 0" -> "0.1.0", "1, 8, 0, 2"
// -> "1.8.0.2".
std::string VersionShownText(const std::string& text);
// Blanks removed, ',' -> '.', then the second '.' removed: "1, 8, 0, 0" -> "1.80.0".
std::string NormalizeVersionText(const std::string& text);
// Every '.' removed and the rest read as a decimal number ("1.80.0" -> 1800); 0 when no digits remain or
// the number does not fit.
uint32_t VersionTextToNumber(const std::string& text);
// 1800 -> "1.80.0", 150 -> "1.50.0"; numbers of fewer than three digits give their digits with a '.'
// after the first.
std::string VersionNumberToText(uint32_t number);

// What the running program's file name (without extension) adds after the product name, compared
// without regard to case; empty when the name does not begin with the product name.
std::string GetProgramSuffix();
// The same for a given file name (without folder or extension).
std::string ProgramSuffixOf(const std::string& programName, const std::string& productName);
// prefix + GetProgramSuffix() + extension ("Forlane" + "2" + ".exe").
std::string MakeProgramName(const std::string& prefix, const std::string& extension);
// The name the game library's callers use for GetProgramSuffix.
inline std::string GetOwnNameSuffix() {
    return GetProgramSuffix();
}

// Tests: forget what was loaded.
void ResetVersionInfoForTest();
