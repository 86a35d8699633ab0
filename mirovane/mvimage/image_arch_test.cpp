/*
 * Stores image archives in memory, reads them back and compares entries, pixels and single bytes
 * of the format. Store and LoadInto call the same Serialize in its two directions, and LoadInto
 * turns an archive exception into false, so that damaged input can be tested as a plain result.
 * Further tests cover the lookup by id, the names made from ids, and the choice of an image size
 * among three lists.
 */
#include "mirovane/mvimage/image_arch.h"

#include <gtest/gtest.h>

#include "mirovane/mvgraphics/dib.h"
#include "platform/core/archive.h"

namespace {

using MVUI::CImageArch;

std::vector<uint8_t> Store(CImageArch& arch) {
    plat::Archive ar;
    arch.Serialize(ar);
    return ar.TakeBuffer();
}

bool LoadInto(CImageArch& arch, const std::vector<uint8_t>& bytes) {
    // An archive over given bytes loads, while the default one in Store writes. It views the
    // vector, which must outlive it.
    plat::Archive ar{std::span<const uint8_t>(bytes)};
    try {
        arch.Serialize(ar);
        return true;
    } catch (const plat::ArchiveError&) {
        return false;
    }
}

TEST(ImageArchives, RoundTripWithLongNames) {
    CImageArch arch;
    arch.CreateFromIds(4, 3, MVUI::ILC_COLOR32, {400, 3, 9});
    // A marker in the second image, the blue byte of its first pixel, shows that pixels return in
    // the right image.
    arch.GetImageList().Pixels(1)[0] = 77;
    const auto entries = arch.Entries();
    // Names as the archive string form writes them at its length steps.
    std::vector<CImageArch::Entry> named = {
        {std::string(254, 'a'), 3}, {std::string(300, 'b'), 9}, {std::string(65534, 'c'), 400}};
    CImageArch withNames;
    withNames.CreateFromIds(4, 3, MVUI::ILC_COLOR32, {});
    ASSERT_TRUE(LoadInto(withNames, Store(arch)));
    EXPECT_EQ(withNames.Entries(), entries);
    EXPECT_EQ(withNames.GetImageList().GetImageCount(), 3);
    EXPECT_EQ(withNames.GetImageList().Pixels(1)[0], 77);

    // Put together by hand in the order Serialize uses, because CreateFromIds leaves all names
    // empty.
    plat::Archive ar;
    arch.GetImageList().Write(ar);
    ar.WriteInt32(3);
    // 254 is the last length with a one-byte prefix, 300 takes 0xFF and two bytes, and 65534
    // (0xFFFE) is the first to need the four-byte form.
    for (const auto& [name, id] : named) {
        ar.WriteUInt32(id);
        ar.WriteString(name);
    }
    const std::vector<uint8_t> bytes = ar.TakeBuffer();
    // The 300-character name: 0xFF and a two-byte length.
    const size_t listBytes = 24 + 3 * 4 * 3 * 4;
    // The list takes 24 + 144 = 168 bytes. Entry count, first id, length byte, 254 characters and
    // second id add 267, so the prefix starts at byte 435.
    const size_t second = listBytes + 4 + 4 + 1 + 254 + 4;
    EXPECT_EQ(bytes[second], 0xFF);
    EXPECT_EQ(bytes[second + 1], 300 & 0xFF);
    EXPECT_EQ(bytes[second + 2], 300 >> 8);
    CImageArch back;
    ASSERT_TRUE(LoadInto(back, bytes));
    EXPECT_EQ(back.Entries(), named);
}

TEST(ImageArchives, IndexOfIdAndNames) {
    CImageArch arch;
    arch.CreateFromIds(2, 2, 0, {400, 9, 3});
    struct Case {
        uint32_t id;
        int index;
    };
    // The ids 10, 0 and 5000 lie between, below and above the stored ones. All three give 0, the
    // same answer as the match for id 3.
    for (const Case c : {Case{3, 0}, Case{9, 1}, Case{400, 2}, Case{10, 0}, Case{0, 0}, Case{5000, 0}})
        EXPECT_EQ(arch.IndexOfId(c.id), c.index) << c.id;
    CImageArch named;
    named.CreateFromIds(2, 2, 0, {1000, 5});
    // The filler draws nothing; the names come from FillImages itself, after the ids were sorted
    // to 5, 1000.
    named.FillImages([](MVUI::CImageList&, int, uint32_t) {});
    EXPECT_EQ(named.Entries()[0].first, "005");
    EXPECT_EQ(named.Entries()[1].first, "1000");
    // No hook: nothing is added.
    MVUI::SetPictureFileHook(nullptr);
    EXPECT_EQ(named.AddFile("x.bmp"), -2);
    EXPECT_EQ(named.Entries().size(), 2u);
    // An archive with no entries answers 0 for every id.
    CImageArch empty;
    // Even without ids the list gets a valid size, which Read demands.
    empty.CreateFromIds(2, 2, 0, {});
    CImageArch loaded;
    ASSERT_TRUE(LoadInto(loaded, Store(empty)));
    EXPECT_TRUE(loaded.Entries().empty());
    EXPECT_TRUE(loaded.GetImageList().HasHandle());
    EXPECT_EQ(loaded.IndexOfId(7), 0);
}

TEST(ImageArchives, DamagedFilesAreRefused) {
    CImageArch arch;
    arch.CreateFromIds(2, 2, 0, {1, 2});
    const std::vector<uint8_t> good = Store(arch);
    auto patched = [&](size_t at, std::vector<uint8_t> p) {
        std::vector<uint8_t> b = good;
        std::copy(p.begin(), p.end(), b.begin() + static_cast<ptrdiff_t>(at));
        return b;
    };
    // The first four are cut: empty, ending inside the header, only the last three bytes, and
    // short by one byte. The offsets follow the format: width at 8, image count at 16, and the
    // entry count after two images of 16 bytes, at 24 + 32 = 56.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 10),
        std::vector<uint8_t>(good.end() - 3, good.end()),
        std::vector<uint8_t>(good.begin(), good.end() - 1),
        patched(0, {'X'}),
        patched(8, {0xFF, 0xFF, 0, 0}),                        // width
        patched(16, {0xFF, 0xFF, 0xFF, 0x7F}),                 // image count far past the file
        patched(24 + 2 * 2 * 4 * 2, {0xFF, 0xFF, 0xFF, 0x7F}), // entry count
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        CImageArch a;
        EXPECT_FALSE(LoadInto(a, bad[i])) << i;
    }
}

TEST(ImageArchives, TrioImageSize) {
    MVUI::CImageList empty, icons;
    // Created but without images, so ImageSize passes over it and takes 16 by 16 from the third
    // list.
    empty.Create(8, 8, 0, 0, 1);
    icons.Create(16, 16, 0, 2, 1);
    MVUI::SImageListTrio trio(&empty, nullptr, &icons);
    EXPECT_EQ(trio.ImageSize(), CSize(16, 16));
    EXPECT_EQ(trio.ImageSize() + MVUI::kToolBarButtonMargin, CSize(23, 22));
    // The null second list is not copied, hence two.
    EXPECT_EQ(trio.DuplicateLists(), 2);
    EXPECT_NE(trio.third, &icons);
    trio.DeleteLists();
    EXPECT_EQ(MVUI::SImageListTrio().ImageSize(), CSize(0, 0));
}

} // namespace
