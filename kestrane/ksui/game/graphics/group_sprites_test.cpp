/*
 * Checks which picture strip a group is drawn with and how its sprite is kept. Strips are made in
 * memory and put into the animation cache under the names the lookup will ask for, so results can
 * be compared by pointer. One test covers monsters, whose strip depends on facing and on
 * attacking; the other covers recruits, whose strips come from a per-player cache filled on
 * demand. The strips have to be provided before the first lookup that expects them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/group_sprites.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"

namespace {

// The raw pointer is taken before the move empties the unique_ptr; from then on the cache holds
// the strip and the test uses the pointer for comparison. A strip is 360 x 90, and the sprite test
// expects 4 frames from it, that is 360 / 90.
CDIB* ProvideStrip(const std::string& name) {
    auto strip = std::make_unique<CDIB>();
    strip->Create(CSize(360, 90), 16);
    CDIB* raw = strip.get();
    MV::AnimationCache().Adopt(name, std::move(strip));
    return raw;
}

} // namespace

TEST(GroupSpritesTest, FacingsAndTheMonsterFallback) {
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope(boxes);
    CTestWorld world;
    CDIB* up = ProvideStrip("monsters\\60\\60-walk-up.bmp");
    CDIB* down = ProvideStrip("monsters\\60\\60-walk-down.bmp");
    // Only the upward attack strip is needed, because the attack picture is asked for the group
    // with facing 0 alone.
    CDIB* attack = ProvideStrip("monsters\\60\\60-attack-up.bmp");
    // Test monsters have sprite id 0, whose strips do not exist: monster 60's stand in.
    CGroup* mine = world.PlaceGroup(0, {5, 5}, {Monster(3, 10)});
    CGroup* theirs = world.PlaceGroup(1, {6, 6}, {Monster(3, 10)});
    // Player 0's group starts with facing 0 and player 1's with facing 2. The checks below rest on
    // this: facing 0 gives the up strip and mirror sign 1, facing 2 the down strip and sign -1.
    EXPECT_EQ(mine->GetFacing(), 0);
    EXPECT_EQ(theirs->GetFacing(), 2);
    EXPECT_EQ(GetGroupPicture(mine, false), up);
    EXPECT_EQ(GetGroupPicture(mine, true), attack);
    EXPECT_EQ(GetGroupPicture(theirs, false), down);
    EXPECT_TRUE(boxes.Boxes().empty()); // the missing picture of the monster itself is only logged

    CGroupSprites sprites;
    sprites.UpdateGroupSprite(mine, kSpriteFollow);
    sprites.UpdateGroupSprite(theirs, kSpriteFollow);
    ASSERT_NE(sprites.Find(mine), nullptr);
    EXPECT_EQ(sprites.Find(mine)->GetMirrorSign(), 1);
    EXPECT_EQ(sprites.Find(theirs)->GetMirrorSign(), -1);
    EXPECT_EQ(sprites.Find(mine)->GetFrameCount(), 4u);
    // Destroying one group's sprite must leave the other in place, so the count falls from 2 to 1.
    sprites.DestroyGroupSprite(mine);
    EXPECT_EQ(sprites.Find(mine), nullptr);
    EXPECT_EQ(sprites.Count(), 1u);
    FlushAnimations();
}

// A red or blue player's recruits are drawn with that player's strips, loaded once for its house; the cache
// answers nothing out of range or before a load, and lets go of its strips when the sprites are cleared.
TEST(GroupSpritesTest, RecruitsAreDrawnWithTheirPlayersStrips) {
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope(boxes);
    CTestWorld world;
    constexpr int kHouse = 4;
    world.Red()->SetHouse(kHouse);
    // Indexed by action, then view. Action 0 is what Picture answers with false, action 1 what it
    // answers with true.
    CDIB* strips[2][2] = {};
    for (int action = 0; action < 2; ++action)
        for (int view = 0; view < 2; ++view)
            strips[action][view] = ProvideStrip(MakeRaceArtPath(kHouse) + StripFileSuffix(action, view));

    CPlayerStrips cache;
    EXPECT_EQ(cache.Get(0, 0), nullptr);
    EXPECT_FALSE(cache.IsLoadedFor(kHouse));
    cache.Load(kHouse);
    EXPECT_TRUE(cache.IsLoadedFor(kHouse));
    EXPECT_FALSE(cache.IsLoadedFor(kHouse + 1));
    for (int action = 0; action < 2; ++action)
        for (int view = 0; view < 2; ++view)
            EXPECT_EQ(cache.Get(action, view), strips[action][view]) << action << ' ' << view;
    // Both indices run from 0 to 1, so 2 and -1 lie just outside and must answer null even while
    // the strips are loaded.
    EXPECT_EQ(cache.Get(2, 0), nullptr);
    EXPECT_EQ(cache.Get(0, -1), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Get(1, 1), nullptr);
    EXPECT_FALSE(cache.IsLoadedFor(kHouse));

    CGroup* mine = world.PlaceRecruits(0, {5, 5}, 2);
    CGroupSprites sprites;
    // Placing recruits loads nothing: the first Picture call fills the strips of player 0, and
    // player 1's stay unloaded since none of that player's groups is drawn.
    EXPECT_FALSE(sprites.StripsOf(0).IsLoadedFor(kHouse));
    const int view = FacingToView(mine->GetFacing()).view;
    EXPECT_EQ(sprites.Picture(mine, false), strips[0][view]);
    EXPECT_EQ(sprites.Picture(mine, true), strips[1][view]);
    EXPECT_TRUE(sprites.StripsOf(0).IsLoadedFor(kHouse));
    EXPECT_FALSE(sprites.StripsOf(1).IsLoadedFor(kHouse));
    sprites.UpdateGroupSprite(mine, kSpriteFollow);
    ASSERT_NE(sprites.Find(mine), nullptr);
    EXPECT_EQ(sprites.Find(mine)->GetStrip(), strips[0][view]);
    sprites.Clear();
    EXPECT_FALSE(sprites.StripsOf(0).IsLoadedFor(kHouse));
    EXPECT_TRUE(boxes.Boxes().empty());
    FlushAnimations();
}
