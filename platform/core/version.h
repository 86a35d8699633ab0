// The program's version block, compiled in (the client and the deck builder share company and product).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// String-table key of the one table the block holds: US English, Unicode.
inline constexpr std::string_view kVersionTableKey = "040904b0";

struct VersionBlock {
    // (language, code page) pairs; the block has exactly one: (0x0409, 0x04b0).
    std::vector<std::pair<uint16_t, uint16_t>> translations;
    // Four-part file version (major, minor, build, revision).
    std::array<uint16_t, 4> fileVersion{};
    std::array<uint16_t, 4> productVersion{};
    // Named values of the string table, in block order ("CompanyName", "ProductName", "FileVersion",
    // "ProductVersion", "InternalName", "FileDescription", "LegalCopyright", "PrivateBuild", "SpecialBuild").
    std::vector<std::pair<std::string, std::string>> strings;

    // The value of a name in the table with that key; nothing for another key or a missing name.
    std::optional<std::string> Query(std::string_view tableKey, std::string_view name) const;
    // fileVersion packed as major<<48 | minor<<32 | build<<16 | revision.
    uint64_t PackedFileVersion() const;
};

// The program's block (always available).
const VersionBlock& ProgramVersion();

inline constexpr std::string_view kCompanyName = "Orbhold";
inline constexpr std::string_view kProductName = "Orbhold";

} // namespace plat
