// The board screen: a full repaint of every square into the screen picture, and one animation tick with
// every group on the board sliding (each sprite erased, moved and drawn again).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/group_sprites.h"
#include "kestrane/ksui/game/graphics/sprite.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"

namespace {

// Pictures of the real sizes in the art cache, so nothing is read from disk.
void ProvideArt() {
    ResetUIImagesForTest();
    for (int n = 1; n < kUIImageCount; ++n) {
        auto dib = std::make_unique<CDIB>();
        dib->Create(n >= 94 && n <= 97 ? CSize(576, 100) : CSize(80, 40), 16);
        MV::ArtCache().Adopt(GetUIImageRecordPath(n), std::move(dib));
    }
    PreloadUIImages(1, kUIImageCount - 1);
}

struct SBoardFixture {
    SBoardFixture() : m_map(nullptr) {
        ResetBoardUiState();
        ProvideArt();
        m_map.GetBoardDIB()->Create(CSize(800, 600), 16);
    }
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_scope{m_boxes};
    CTestWorld m_world;
    CStrategicMap m_map;
};

void BM_FullBoardRepaint(benchmark::State& state) {
    SBoardFixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(RepaintWholeBoard(f.m_map, f.m_world.Board()));
    state.SetItemsProcessed(state.iterations() * 94);
}
BENCHMARK(BM_FullBoardRepaint)->Unit(benchmark::kMicrosecond);

// The same with both keeps on their footprints: each of their ten squares cuts its piece out of the keep's
// picture.
void BM_FullBoardRepaintWithKeeps(benchmark::State& state) {
    SBoardFixture f;
    for (int player : {0, 1}) {
        f.m_world.Player(player)->SetHouse(kHouseWar);
        const CPoint keep = player == 0 ? CPoint(8, 8) : CPoint(3, 3);
        f.m_world.BuildStructure(player, keep, kStructureKeep);
        f.m_world.Square(keep)->MarkKeepFootprint(nullptr);
    }
    for (bool lit : {false, true}) {
        auto dib = std::make_unique<CDIB>();
        dib->Create(CSize(160, 130), 16);
        MV::ArtCache().Adopt(MakeKeepArtPath(kHouseWar, lit), std::move(dib));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RepaintWholeBoard(f.m_map, f.m_world.Board()));
    state.SetItemsProcessed(state.iterations() * 94);
}
BENCHMARK(BM_FullBoardRepaintWithKeeps)->Unit(benchmark::kMicrosecond);

void BM_AnimationTickAllGroupsSliding(benchmark::State& state) {
    SBoardFixture f;
    CMapSpriteHost host(f.m_map);
    SetSpriteHost(&host);
    CDIB strip;
    strip.Create(CSize(360, 90), 16);
    std::vector<std::unique_ptr<CAnimatedSprite>> sprites;
    for (int x = 1; x < 11; ++x)
        for (int y = 1; y < 11; y += 3) {
            CGroup* group = f.m_world.PlaceRecruits(0, {x, y}, 1);
            if (!group)
                continue;
            const CPoint at = SquareImagePos(x, y, 90, 90);
            sprites.push_back(std::make_unique<CAnimatedSprite>(group, &strip, 1, at));
        }
    auto restart = [&] {
        for (auto& s : sprites)
            s->MoveSliding(CRect(s->GetPosition(), CSize(40, 20)), 6);
    };
    restart();
    for (auto _ : state) {
        for (auto& s : sprites) {
            if (s->GetStep().IsIdle())
                s->MoveSliding(CRect(s->GetPosition() - CPoint(40, 20), CSize(40, 20)), 6);
            s->Step().Tick();
        }
    }
    state.counters["groups"] = static_cast<double>(sprites.size());
    sprites.clear();
    SetSpriteHost(nullptr);
}
BENCHMARK(BM_AnimationTickAllGroupsSliding)->Unit(benchmark::kMicrosecond);

// The same tick on the game screen, where each sprite's move draws the board again where it was and where
// it goes: the squares there and every sprite over them, back to front.
void BM_ScreenAnimationTickAllGroupsSliding(benchmark::State& state) {
    SBoardFixture f;
    // The recruits' strips, four frames each, as the cache holds them after their first use.
    const std::string base = MakeRaceArtPath(f.m_world.Player(0)->GetHouse());
    for (int action : {0, 1})
        for (int view : {0, 1}) {
            auto strip = std::make_unique<CDIB>();
            strip->Create(CSize(360, 90), 16);
            MV::AnimationCache().Adopt(base + StripFileSuffix(action, view), std::move(strip));
        }
    CGameScreen screen(f.m_world.Kernel());
    screen.Map().GetBoardDIB()->Create(CSize(800, 600), 16);
    screen.Attach();
    std::vector<CAnimatedSprite*> sprites;
    for (int x = 1; x < 11; ++x)
        for (int y = 1; y < 11; y += 3)
            if (CGroup* group = f.m_world.PlaceRecruits(0, {x, y}, 1)) {
                screen.UpdateGroupSprite(group, 0);
                if (CAnimatedSprite* sprite = screen.Sprites().Find(group))
                    sprites.push_back(sprite);
            }
    screen.RedrawAll();
    for (CAnimatedSprite* s : sprites)
        s->MoveSliding(CRect(s->GetPosition(), CSize(40, 20)), 6);
    for (auto _ : state) {
        for (CAnimatedSprite* s : sprites) {
            if (s->GetStep().IsIdle())
                s->MoveSliding(CRect(s->GetPosition() - CPoint(40, 20), CSize(40, 20)), 6);
            s->Step().Tick();
        }
    }
    state.counters["groups"] = static_cast<double>(sprites.size());
    screen.Detach();
}
BENCHMARK(BM_ScreenAnimationTickAllGroupsSliding)->Unit(benchmark::kMicrosecond);

} // namespace
