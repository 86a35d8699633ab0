/*
 * Builds one constant version block from the ORB_VERSION macros and answers lookups in it. The
 * same four numbers feed both the numeric fields and the version texts, so the two forms cannot
 * drift apart.
 */
#include "platform/core/version.h"

#include "orb_version.h"

namespace plat {

namespace {

constexpr std::array<uint16_t, 4> kVersion{ORB_VERSION_MAJOR, ORB_VERSION_MINOR, ORB_VERSION_PATCH, 0};

// The block's comma form of the four numbers: "0, 1, 0, 0".
std::string CommaText(const std::array<uint16_t, 4>& n) {
    return std::to_string(n[0]) + ", " + std::to_string(n[1]) + ", " + std::to_string(n[2]) + ", " +
           std::to_string(n[3]);
}

} // namespace

std::optional<std::string> VersionBlock::Query(std::string_view tableKey, std::string_view name) const {
    if (tableKey != kVersionTableKey)
        return std::nullopt;
    // A linear search: names match exactly, case included, and the first of two equal names would
    // win.
    for (const auto& [key, value] : strings)
        if (key == name)
            return value;
    return std::nullopt;
}

uint64_t VersionBlock::PackedFileVersion() const {
    // Each part is widened before its shift, because a uint16_t promotes only to int, too narrow
    // for a shift by 48. Version 0, 1, 0, 0 packs to 1 << 32, which is 4294967296.
    return (uint64_t(fileVersion[0]) << 48) | (uint64_t(fileVersion[1]) << 32) |
           (uint64_t(fileVersion[2]) << 16) | uint64_t(fileVersion[3]);
}

const VersionBlock& ProgramVersion() {
    // The project's version, major, minor and patch, with a revision of 0; the texts keep the block's comma
    // form ("0, 1, 0, 0").
    static const VersionBlock block{
        {{0x0409, 0x04b0}},
        kVersion,
        kVersion,
        {
            {"CompanyName", std::string(kCompanyName)},
            {"ProductName", std::string(kProductName)},
            {"FileVersion", CommaText(kVersion)},
            {"ProductVersion", CommaText(kVersion)},
            {"InternalName", "Orbhold"},
            {"FileDescription", "Orbhold"},
            {"LegalCopyright", "Copyright (C) the Orbhold developers"},
            {"PrivateBuild", "OH1"},
            {"SpecialBuild", "Linux"},
        },
    };
    return block;
}

} // namespace plat
