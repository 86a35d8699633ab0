// Test support: the generated art in a test's home. Drawing the art costs far more than copying it, so a
// test program draws each file once, into a folder of its own, and every test copies what it asks for.
#pragma once

#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/core/file_testing.h"
#include "tools/assetgen/assetgen.h"

namespace orbtest {

namespace art_detail {

// The files of the asset table drawn so far in this test program.
class CDrawnArt {
public:
    static CDrawnArt& Get() {
        static CDrawnArt art;
        return art;
    }

    // Copies every file of the rows whose path starts with one of the folders into home, drawing the rows
    // not drawn yet; false with the generator's error.
    bool CopyInto(const std::string& home, const std::vector<std::string>& folders, std::string* error) {
        if (!m_read) {
            m_read = true;
            m_readOk =
                assetgen::ReadTable(std::string(ORB_SOURCE_DIR) + "/data/assets.tsv", m_rows, &m_readError);
            m_drawn.assign(m_rows.size(), false);
        }
        if (!m_readOk) {
            *error = m_readError;
            return false;
        }
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const assetgen::AssetRow& row = m_rows[i];
            bool wanted = false;
            for (const std::string& folder : folders)
                wanted = wanted || row.path.compare(0, folder.size(), folder) == 0;
            if (!wanted)
                continue;
            if (!m_drawn[i]) {
                if (!assetgen::Generate(row, m_dir.Path(), error))
                    return false;
                m_drawn[i] = true;
            }
            for (const std::string& file : assetgen::OutputsOf(row)) {
                const std::filesystem::path to = std::filesystem::path(home) / file;
                std::error_code ec;
                std::filesystem::create_directories(to.parent_path(), ec);
                std::filesystem::copy_file(m_dir / file, to,
                                           std::filesystem::copy_options::overwrite_existing, ec);
                if (ec) {
                    *error = "cannot copy " + file + " into " + home + ": " + ec.message();
                    return false;
                }
            }
        }
        return true;
    }

private:
    CDrawnArt() = default;

    TempDir m_dir;
    std::vector<assetgen::AssetRow> m_rows;
    std::vector<bool> m_drawn;
    bool m_read = false;
    bool m_readOk = false;
    std::string m_readError;
};

} // namespace art_detail

// Writes the generated art of the folders (path prefixes of data/assets.tsv) into home, with the bytes the
// generator writes; fails with the generator's error.
inline ::testing::AssertionResult WriteGeneratedArt(const std::string& home,
                                                    const std::vector<std::string>& folders) {
    std::string error;
    if (!art_detail::CDrawnArt::Get().CopyInto(home, folders, &error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

// Writes the generated art of the folders into home, empties the image table and preloads the ranges of
// pictures; fails with the generator's error or the first range that misses a picture.
inline ::testing::AssertionResult LoadGeneratedArt(const std::string& home,
                                                   const std::vector<std::string>& folders,
                                                   const std::vector<std::pair<int, int>>& ranges) {
    if (::testing::AssertionResult written = WriteGeneratedArt(home, folders); !written)
        return written;
    FlushImages();
    ResetUIImagesForTest();
    GetCardManager().ReleaseCardPictures();
    for (const auto& [first, last] : ranges)
        if (const int missing = PreloadUIImages(first, last); missing != 0)
            return ::testing::AssertionFailure()
                   << missing << " pictures missing in " << first << ".." << last;
    return ::testing::AssertionSuccess();
}

// Leaves no picture of the test's home in the image table for the next test.
inline void ReleaseArt() {
    ResetUIImagesForTest();
    FlushImages();
    GetCardManager().ReleaseCardPictures();
}

} // namespace orbtest
