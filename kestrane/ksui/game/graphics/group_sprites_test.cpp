#include <gtest/gtest.h>

#include <memory>

#include "kestrane/entities/group.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/group_sprites.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvui/resource_caches.h"
#include "platform/loop/presenter.h"

namespace {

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
    CDIB* attack = ProvideStrip("monsters\\60\\60-attack-up.bmp");
    // Test monsters have sprite id 0, whose strips do not exist: monster 60's stand in.
    CGroup* mine = world.PlaceGroup(0, {5, 5}, {Monster(3, 10)});
    CGroup* theirs = world.PlaceGroup(1, {6, 6}, {Monster(3, 10)});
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
    sprites.DestroyGroupSprite(mine);
    EXPECT_EQ(sprites.Find(mine), nullptr);
    EXPECT_EQ(sprites.Count(), 1u);
    FlushAnimations();
}
