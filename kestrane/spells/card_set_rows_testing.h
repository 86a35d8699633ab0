// The ids of one card set's own data files (data/cards/<prefix>*.tsv), for the sets' registration tests; the
// other sets' rows are their own tests' concern.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "orb_test_paths.h"
#include "orbhold/scard/card_set_file.h"

inline std::set<int> CardSetRowIds(std::string_view filePrefix) {
    std::vector<SCardSetRow> rows;
    for (const auto& entry : std::filesystem::directory_iterator(ORB_SOURCE_DIR "/data/cards")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(filePrefix, 0) != 0 || entry.path().extension() != ".tsv")
            continue;
        std::ifstream in(entry.path());
        std::string error;
        EXPECT_TRUE(ReadCardSetFile(in, rows, &error)) << name << ": " << error;
    }
    std::set<int> ids;
    for (const SCardSetRow& row : rows)
        ids.insert(row.data.defn.id);
    return ids;
}
