#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvgraphics/outline.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/minions.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptlog/log_testing.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

// Interface images of one value each (the image number), of the given size.
class MinionTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUIImagesForTest();
        Provide(56, CSize(98, 81));
        Provide(57, CSize(98, 81));
        Provide(58, CSize(5, 5));
        Provide(60, CSize(6, 64));
        Provide(61, CSize(6, 64));
        Provide(63, CSize(6, 64));
        Provide(76, CSize(98, 81), true);
        for (int n = 213; n <= 217; ++n)
            Provide(n, CSize(8, 8), true);
        m_tile.Create(CSize(98, 81), 16);
    }
    void TearDown() override {
        ResetUIImagesForTest();
        FlushImages();
    }
    static std::unique_ptr<CDIB> Filled(CSize size, uint32_t value) {
        auto dib = std::make_unique<CDIB>();
        dib->Create(size, 16);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                orbtest::SetRaw(*dib, x, y, value);
        return dib;
    }
    // keyed: a corner of another value, so that a keyed copy shows the rest.
    static void Provide(int n, CSize size, bool keyed = false) {
        auto dib = Filled(size, static_cast<uint32_t>(n));
        if (keyed)
            orbtest::SetRaw(*dib, 0, 0, 1);
        MV::ArtCache().Adopt(GetUIImageRecordPath(n), std::move(dib));
        PreloadUIImages(n, n);
    }
    CDIB m_tile;
};

} // namespace

TEST_F(MinionTileTest, HitPointBarFullEmptyAndPart) {
    DrawHitPointBar(&m_tile, 0, 64);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3), 61u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 9, 66), 61u);
    DrawHitPointBar(&m_tile, 2, 0);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3), 60u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 66), 60u);
    DrawHitPointBar(&m_tile, 2, 10); // red, the bottom ten rows
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3 + 53), 60u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3 + 54), 63u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3 + 63), 63u);
}

TEST_F(MinionTileTest, FramePipsAndImageRules) {
    DrawTileFrame(&m_tile, true);
    EXPECT_EQ(orbtest::RawAt(m_tile, 50, 40), 57u);
    EXPECT_EQ(DrawLevelPipCount(&m_tile, 0, false), 0);
    EXPECT_EQ(DrawLevelPipCount(&m_tile, 3, false), 3);
    // Pips of 5 pixels, each 3 to the right of the last (two overlap): 3..13 covered.
    EXPECT_EQ(orbtest::RawAt(m_tile, 3, 68), 58u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 13, 68), 58u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 14, 68), 57u);

    EXPECT_EQ(AbilityIconImage(1, 0), 64);
    EXPECT_EQ(AbilityIconImage(32, 1), 75);
    EXPECT_EQ(WeaponIconImage(1, 0), 77);
    EXPECT_EQ(WeaponIconImage(0, 0), 78);
    EXPECT_EQ(WeaponIconImage(0, 2), 80);
    EXPECT_EQ(WeaponIconImage(1, 2), 79);
    EXPECT_EQ(StatusOverlayImage(4 | 16), 81);
    EXPECT_EQ(StatusOverlayImage(16), 82);
    EXPECT_EQ(StatusOverlayImage(1), 0);
    EXPECT_EQ(TileFacing(8 | 4), 0);
    EXPECT_EQ(TileFacing(4), -1);
    EXPECT_EQ(TileFacing(0), 1);
}

// Creature art of 10 x 70 whose pixels tell where they came from.
TEST_F(MinionTileTest, CreaturePictureTakesTheBottomOrTopRowsKeyedAndMirrored) {
    CDIB art;
    art.Create(CSize(10, 70), 16);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 10; ++x)
            orbtest::SetRaw(art, x, y, static_cast<uint32_t>(1000 + 16 * y + x));
    struct Case {
        bool mirrored;
        int flagValue;
        CPoint inTile;
        uint32_t expected;
    };
    const Case cases[] = {
        {false, 1, {13 + 2, 3}, 1000 + 16 * 7 + 2},       // the bottom 63 rows
        {false, 1, {13 + 9, 3 + 62}, 1000 + 16 * 69 + 9}, // the last row
        {false, 8, {13 + 2, 3}, 1000 + 16 * 0 + 2},       // bit 8: the top rows
        {false, 8, {13 + 2, 3 + 62}, 1000 + 16 * 62 + 2},
        {true, 1, {13 + 2, 3 + 1}, 1000 + 16 * 8 + 7}, // flipped left to right
        {false, 1, {13 + 10, 3}, 56},                  // beside the art: the frame
        {false, 1, {13 + 2, 3 + 63}, 56},              // below it
    };
    for (const Case& c : cases) {
        DrawTileFrame(&m_tile, false);
        DrawCreaturePicture(&art, &m_tile, c.mirrored, c.flagValue);
        EXPECT_EQ(orbtest::RawAt(m_tile, c.inTile.x, c.inTile.y), c.expected)
            << c.mirrored << " " << c.flagValue << " " << c.inTile.x << "," << c.inTile.y;
    }
    // The key is the art's top-left pixel: with bit 8 it is not copied.
    DrawTileFrame(&m_tile, false);
    DrawCreaturePicture(&art, &m_tile, false, 8);
    EXPECT_EQ(orbtest::RawAt(m_tile, 13, 3), 56u);
}

// The art of recruits and monsters found by path, and what stands in for a missing one.
class MinionTileArtTest : public MinionTileTest {
protected:
    void SetUp() override {
        MinionTileTest::SetUp();
        ResetMinionTileReportsForTest();
        m_group = m_world.PlaceGroup(0, {4, 4}, {Swordsman(), Monster(3, 10)});
    }
    void TearDown() override {
        ResetMinionTileReportsForTest();
        MinionTileTest::TearDown();
    }
    YDCreature* Recruit() { return m_group->GetMinionAt(0); }
    YDCreature* Beast() { return m_group->GetMinionAt(1); }
    static void Art(const std::string& path, uint32_t value) {
        MV::ArtCache().Adopt(path, Filled(CSize(72, 70), value));
    }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    CTestWorld m_world;
    CGroup* m_group = nullptr;
};

TEST_F(MinionTileArtTest, PathsByHouseAndStateOrByPictureNumber) {
    ASSERT_FALSE(orbtest::SetUpGameHome(m_env).empty());
    EXPECT_EQ(MinionTileArtPath(Recruit(), 0), "nations\\Dwarf\\Dwarfgreat.bmp");
    EXPECT_EQ(MinionTileArtPath(Recruit(), 2), "nations\\Dwarf\\Dwarfworse.bmp");
    EXPECT_EQ(MinionTileArtPath(Beast(), 1),
              "nations\\monsters\\" + std::to_string(Beast()->GetArt()) + ".bmp");
    EXPECT_EQ(MinionTileArtPath(nullptr, 0), "");
}

// A whole tile shows the minion as it is and leaves it so: hit points above a lowered maximum show as a
// full bar and stay stored as they were.
TEST_F(MinionTileArtTest, PaintingAWholeTileLeavesTheMinionAsItWas) {
    ASSERT_FALSE(orbtest::SetUpGameHome(m_env).empty());
    auto art = Filled(CSize(72, 70), 0x1234);
    orbtest::SetRaw(*art, 0, 0, 1);
    MV::ArtCache().Adopt(MinionTileArtPath(Recruit(), 0), std::move(art));
    const int stored = Recruit()->GetMaxHitPoints() + 5;
    Recruit()->SetHitPoints(stored);
    PaintMinionTile(Recruit(), &m_tile, false, false, 1, nullptr);
    EXPECT_EQ(Recruit()->GetStoredHitPoints(), stored);
    EXPECT_EQ(orbtest::RawAt(m_tile, 1, 1), 56u);                // the frame
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3), 61u);                // a full green bar
    EXPECT_EQ(orbtest::RawAt(m_tile, 13 + 30, 3 + 30), 0x1234u); // the art
}

TEST_F(MinionTileArtTest, AMissingMonsterPictureFallsBackToTheDefaultAMissingRecruitToNothing) {
    ASSERT_FALSE(orbtest::SetUpGameHome(m_env).empty());
    CDIB target;
    // Nothing there: no recruit picture (logged, no box); no monster nor default picture (one box).
    EXPECT_FALSE(LoadMinionTileArt(Recruit(), &target, 1));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_FALSE(LoadMinionTileArt(Beast(), &target, 0));
    EXPECT_FALSE(LoadMinionTileArt(Beast(), &target, 0));
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
    m_boxes.Clear();
    Art(kDefaultMonsterTile, 700);
    Art(MinionTileArtPath(Recruit(), 1), 800);
    struct Case {
        YDCreature* minion;
        int sizeCode;
        bool loaded;
        uint32_t value;
    };
    const Case cases[] = {
        {Recruit(), 1, true, 800}, {Recruit(), 0, false, 0}, {Beast(), 0, true, 700}, // the default monster
    };
    for (const Case& c : cases) {
        CDIB loaded;
        EXPECT_EQ(LoadMinionTileArt(c.minion, &loaded, c.sizeCode), c.loaded) << c.sizeCode;
        if (c.loaded) {
            EXPECT_EQ(loaded.GetSize(), CSize(72, 70));
            EXPECT_EQ(orbtest::RawAt(loaded, 5, 5), c.value);
        }
    }
    // The monster's own picture wins over the default.
    Art(MinionTileArtPath(Beast(), 0), 900);
    EXPECT_TRUE(LoadMinionTileArt(Beast(), &target, 0));
    EXPECT_EQ(orbtest::RawAt(target, 5, 5), 900u);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    m_boxes.Clear();
}

TEST_F(MinionTileArtTest, SpellCountAndHiddenMark) {
    EXPECT_FALSE(DrawSpellCount(Recruit(), &m_tile));
    std::vector<TCountedRef<CSpell>> spells;
    const int counts[] = {2, 5, 7};
    uint32_t images[] = {214, 217, 217}; // the number pictures end at 5
    int made = 0;
    for (size_t i = 0; i < 3; ++i) {
        while (made < counts[i]) {
            spells.emplace_back(new CTestMinionSpell(m_world.Red(), 600 + made, nullptr));
            Recruit()->AppendEnchantment(spells.back().Get());
            ++made;
        }
        DrawTileFrame(&m_tile, false);
        EXPECT_EQ(SpellCountOf(Recruit()), counts[i]);
        EXPECT_TRUE(DrawSpellCount(Recruit(), &m_tile));
        EXPECT_EQ(orbtest::RawAt(m_tile, 25 + 3, 10 + 3), images[i]) << counts[i];
        EXPECT_EQ(orbtest::RawAt(m_tile, 25 + 8, 10 + 3), 56u);
    }
    // Hidden from the viewer: image 76 over the art, unless the flag value has bit 32.
    CDIB art;
    art.Create(CSize(72, 70), 16);
    DrawVisibilityOverlay(Beast(), &art, 1, m_world.Blue());
    EXPECT_EQ(orbtest::RawAt(art, 30, 30), 0u);
    STestSpellScript hides;
    hides.deltas[ALTER_VISIBILITY] = -1;
    CastTestHelper(Beast(), 6, &hides);
    DrawVisibilityOverlay(Beast(), &art, 33, m_world.Blue());
    EXPECT_EQ(orbtest::RawAt(art, 30, 30), 0u);
    DrawVisibilityOverlay(Beast(), &art, 1, m_world.Blue());
    EXPECT_EQ(orbtest::RawAt(art, 30, 30), 76u);
    for (const TCountedRef<CSpell>& spell : spells)
        Recruit()->DetachSpell(spell.Get());
}

namespace {

// Hides its minion from every player but the minion's controller.
class CConcealFromOthers : public CTestMinionSpell {
public:
    using CTestMinionSpell::CTestMinionSpell;
    void AlterOwnVisibility(CPlayer* viewer, int* visible) override {
        CTestMinionSpell::AlterOwnVisibility(viewer, visible);
        if (viewer != GetController())
            *visible = 0;
    }
};

// Every picture the tiles and bars ask for is drawn by the art generator: the interface table, each house's
// tile art in its three states, the default monster and each terrain behind a bar.
TEST(TileArtCoverage, TheArtGeneratorDrawsEveryPictureTheTilesAndBarsAskFor) {
    std::vector<assetgen::AssetRow> rows;
    std::string error;
    ASSERT_TRUE(assetgen::ReadTable(std::string(ORB_SOURCE_DIR) + "/data/assets.tsv", rows, &error)) << error;
    std::set<std::string> drawn;
    const std::string folder = "bin/bitmaps/";
    for (const assetgen::AssetRow& row : rows)
        for (std::string out : assetgen::OutputsOf(row))
            if (out.rfind(folder, 0) == 0) {
                out.erase(0, folder.size());
                std::replace(out.begin(), out.end(), '/', '\\');
                drawn.insert(out);
            }
    std::vector<std::string> wanted;
    for (int n = 1; n < kUIImageCount; ++n)
        wanted.push_back(GetUIImageRecordPath(n));
    for (int house = 0; house < kHouseCount; ++house)
        for (int state = 0; state < 3; ++state)
            wanted.push_back(MakeRaceArtPath(house) + GetRecruitTileSuffix(state) + ".bmp");
    wanted.emplace_back(kDefaultMonsterTile);
    for (EnumTerrain terrain = kTerrainNone; terrain <= kTerrainBarren; ++terrain)
        wanted.push_back(GetTerrainSidebarArt(terrain));
    for (const std::string& path : wanted)
        EXPECT_TRUE(drawn.count(path)) << path;
    EXPECT_EQ(wanted.size(), 236u + 39u + 1u + 14u);
}

// The card each helper of the data rows belongs to (a hero helper shows its hero card's folder).
std::map<int, int> HelperCards() {
    std::map<int, int> cards;
    for (const auto& entry : std::filesystem::directory_iterator(ORB_SOURCE_DIR "/data/cards")) {
        if (entry.path().extension() != ".tsv")
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> fields;
            std::istringstream row(line);
            for (std::string field; std::getline(row, field, '\t');)
                fields.push_back(field);
            if (fields.size() > 8 && !fields[8].empty() && std::stoi(fields[8]) > 0)
                cards.emplace(std::stoi(fields[8]), std::stoi(fields[0]));
        }
    }
    return cards;
}

// Every card and helper, on a recruit as the cast puts it there (a helper with its card's identity): the tile
// of each state and the trophy and weapon pictures it asks for are drawn by the art generator.
TEST(CardArtCoverage, EveryTileAndTrophyACardAsksForIsDrawn) {
    orbtest::EnsureTestApp(); // the generator writes the marks' letters
    orbtest::DataEnv env;
    const std::string home = orbtest::SetUpGameHome(env);
    ASSERT_FALSE(home.empty());
    ASSERT_TRUE(orbtest::WriteGeneratedArt(home, {"bin/bitmaps/nations/"}));
    FlushImages();
    SGameSpellsScope spells;
    CTestWorld world;
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope(boxes);
    orbtest::LogCapture log;
    CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman()});
    YDCreature* recruit = group->GetMinionAt(0);
    ResetMinionTileReportsForTest();
    const std::map<int, int> helperCards = HelperCards();
    std::vector<int> ids = GetRegisteredSpellIds();
    const std::vector<int> helpers = GetRegisteredHelperIds();
    ids.insert(ids.end(), helpers.begin(), helpers.end());
    ASSERT_GT(ids.size(), 700u) << "every set registered";
    std::set<std::string> missingTiles;
    // The tile of each state, and the trophy, swing and shot pictures the minion's spell asks for.
    const auto ask = [&missingTiles](YDCreature* minion, CSpell* spell, int id) {
        CDIB tile;
        for (int state = 0; state < 3; ++state)
            if (!LoadMinionTileArt(minion, &tile, state))
                missingTiles.insert(MinionTileArtPath(minion, state) + " (" + std::to_string(id) + ")");
        for (const auto& [flavor, request] : {std::pair{0, 0}, {1, 2}, {2, 2}})
            spell->GetArt(flavor, request);
    };
    for (const int id : ids) {
        TCountedRef<CSpell> spell(CreateSpellOrHelper(id, world.Red()));
        if (!spell)
            continue;
        if (const auto card = helperCards.find(id); card != helperCards.end()) {
            TCountedRef<CSpell> source(CreateSpellById(card->second, world.Red()));
            if (source)
                spell->CopyIdentityFrom(source.Get());
        }
        if (!recruit->CSpellTarget::AddSpell(spell.Get()))
            continue;
        ask(recruit, spell.Get(), id);
        recruit->CSpellTarget::RemoveSpell(spell.Get());
    }
    // The helpers a card makes as it takes effect: each card of a recruit or recruit group cast on a group of
    // a swordsman and an archer, and every spell on them afterwards.
    for (const int id : GetRegisteredSpellIds()) {
        CTestWorld cast;
        CGroup* target = cast.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
        TCountedRef<CSpell> card(CreateSpellById(id, cast.Red()));
        if (!card)
            continue;
        card->SetGame(&cast.Game());
        if (card->GetTargetType() & kTargetRecruit)
            CastSpellOnMinion(card.Get(), target->GetMinionAt(0), nullptr, 0);
        else if (card->GetTargetType() & kTargetRecruitGroup)
            CastSpellOnGroup(card.Get(), target, nullptr, 0);
        else
            continue;
        CGroup* after = cast.Square(5, 5)->GetGroup();
        for (YDCreature* minion = after ? after->GetFirstMinion() : nullptr; minion;
             minion = minion->GetNext())
            for (CSpellNode* node = minion->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
                ask(minion, node->GetSpell(), id);
    }
    std::set<std::string> missingPictures;
    for (const std::string& line : log.Bodies())
        if (const size_t at = line.find("nations\\"); at != std::string::npos)
            missingPictures.insert(line.substr(at));
    // One line per missing picture, so that a failure names every row to add.
    const auto lines = [](const std::set<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += "\n  " + name;
        return text;
    };
    EXPECT_TRUE(missingTiles.empty()) << "tiles without a row:" << lines(missingTiles);
    EXPECT_TRUE(missingPictures.empty()) << "pictures without a row:" << lines(missingPictures);
    EXPECT_TRUE(boxes.Boxes().empty());
    FlushImages();
}

} // namespace

// How a hidden minion shows to each side: the side that cannot see it gets image 76 over the art; the side
// that sees it (or any side with flag bit 32) gets the figure marked in the current outline style; a
// minion every side sees stays as it is.
TEST_F(MinionTileArtTest, AHiddenMinionIsMarkedForThoseWhoSeeItAndCoveredForTheOthers) {
    constexpr uint32_t kFigure = 0x7FFF;
    constexpr uint32_t kGreen = 0x03E0;
    // A figure in columns 20 to 29 on a black background.
    auto figureArt = [] {
        auto art = std::make_unique<CDIB>();
        art->Create(CSize(72, 70), 16);
        for (int y = 10; y < 60; ++y)
            for (int x = 20; x < 30; ++x)
                orbtest::SetRaw(*art, x, y, kFigure);
        return art;
    };
    enum class EHiding { None, FromOthers, FromAll };
    enum class ELook { Plain, Marked, Covered };
    struct Case {
        EHiding hiding;
        bool ownerLooks; // the minion's controller looks, else the other side
        int flagValue;
        ELook look;
    };
    const Case cases[] = {
        {EHiding::None, true, 1, ELook::Plain},          {EHiding::None, false, 1, ELook::Plain},
        {EHiding::FromOthers, true, 1, ELook::Marked},   {EHiding::FromOthers, false, 1, ELook::Covered},
        {EHiding::FromOthers, false, 33, ELook::Marked}, {EHiding::FromAll, true, 1, ELook::Covered},
        {EHiding::FromAll, true, 33, ELook::Marked},
    };
    const int style = GetOutlineEffect();
    SetOutlineEffect(0); // the glow right of the figure
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.hiding) << " " << c.ownerLooks << " " << c.flagValue);
        CGroup* group = m_world.PlaceGroup(0, {5 + column % 3, 6 + column / 3}, {Swordsman()});
        ++column;
        ASSERT_NE(group, nullptr);
        YDCreature* minion = group->GetMinionAt(0);
        ASSERT_NE(minion, nullptr);
        STestSpellScript hides;
        hides.deltas[ALTER_VISIBILITY] = -1;
        if (c.hiding == EHiding::FromAll) {
            ASSERT_NE(CastTestHelper(minion, 6, &hides), nullptr);
        }
        if (c.hiding == EHiding::FromOthers) {
            auto* spell = new CConcealFromOthers(minion->GetOwner(), 7, nullptr);
            spell->SetHasCard(false);
            ASSERT_NE(CastSpellOnMinion(spell, minion, nullptr, 0), nullptr);
        }
        EXPECT_EQ(IsHiddenFromSome(minion), c.hiding != EHiding::None);
        CPlayer* other = minion->GetController() == m_world.Red() ? m_world.Blue() : m_world.Red();
        CPlayer* viewer = c.ownerLooks ? minion->GetController() : other;
        auto art = figureArt();
        DrawVisibilityOverlay(minion, art.get(), c.flagValue, viewer);
        const uint32_t besideFigure = c.look == ELook::Marked ? kGreen : c.look == ELook::Covered ? 76u : 0u;
        EXPECT_EQ(orbtest::RawAt(*art, 30, 30), besideFigure);
        EXPECT_EQ(orbtest::RawAt(*art, 25, 30), c.look == ELook::Covered ? 76u : kFigure);
    }
    SetOutlineEffect(style);
}
