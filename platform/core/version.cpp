#include "platform/core/version.h"

namespace plat {

std::optional<std::string> VersionBlock::Query(std::string_view tableKey, std::string_view name) const {
    if (tableKey != kVersionTableKey)
        return std::nullopt;
    for (const auto& [key, value] : strings)
        if (key == name)
            return value;
    return std::nullopt;
}

uint64_t VersionBlock::PackedFileVersion() const {
    return (uint64_t(fileVersion[0]) << 48) | (uint64_t(fileVersion[1]) << 32) |
           (uint64_t(fileVersion[2]) << 16) | uint64_t(fileVersion[3]);
}

const VersionBlock& ProgramVersion() {
    // The version texts keep the comma form that the identity code normalises ("1, 0, 0, 0" -> 1.00.0).
    static const VersionBlock block{
        {{0x0409, 0x04b0}},
        {1, 0, 0, 0},
        {1, 0, 0, 0},
        {
            {"CompanyName", std::string(kCompanyName)},
            {"ProductName", std::string(kProductName)},
            {"FileVersion", "1, 0, 0, 0"},
            {"ProductVersion", "1, 0, 0, 0"},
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
