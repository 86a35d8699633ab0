/*
 * Lays terrain by making a helper spell for a kind and casting it on a square. The list and area
 * functions all go through SetSquareTerrain, which makes a new spell for each square it changes
 * and holds the battle timer while it casts. The area functions gather a list and hand it to
 * SetTerrainOfSquares, which frees it, so a list passed there must not be used afterwards.
 */
#include "kestrane/services/terrain_services.h"

#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/terrain_spell.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/terrain_kinds.h"

namespace {

// While a terrain is laid outside a battle, the board animates it; the flag goes back on every path out.
class SBoardAnimation {
public:
    SBoardAnimation(CGameContext& game, bool on) : m_game(game), m_on(on) {
        if (m_on)
            m_game.SetAnimatesBoard(true);
    }
    ~SBoardAnimation() {
        // Clears the flag outright rather than restoring an earlier value.
        if (m_on)
            m_game.SetAnimatesBoard(false);
    }
    SBoardAnimation(const SBoardAnimation&) = delete;
    SBoardAnimation& operator=(const SBoardAnimation&) = delete;

private:
    CGameContext& m_game;
    bool m_on;
};

} // namespace

BTerrainSpell* CreateTerrainHelper(int kind, CPlayer* player) {
    const int helperId = TerrainHelperId(kind);
    if (!KS_CHECK(helperId != 0))
        return nullptr;
    CSpell* spell = CreateHelperById(helperId, player);
    BTerrainSpell* terrain = AsTerrainSpell(spell);
    // A null spell skips this branch, so a failed creation returns null without a second report
    // here.
    if (spell && !KS_CHECK(terrain != nullptr)) {
        // Something else stands under the terrain's id: nobody holds it yet.
        spell->AddRef();
        spell->Release();
    }
    return terrain;
}

BTerrainSpell* MakeTerrainSpell(int kind, CPlayer* player, int animate) {
    BTerrainSpell* terrain = CreateTerrainHelper(kind, player);
    // Only the low byte of animate counts: 0x101 waits, 0x100 does not.
    if (terrain)
        terrain->SetWaitForAnimation((animate & 0xFF) != 0);
    return terrain;
}

bool SetSquareTerrain(CSquare* square, int kind, CPlayer* player, int animate, bool skipSame) {
    if (!KS_CHECK(square != nullptr))
        return false;
    // Tested before the helper is made, so a skipped square creates no spell.
    if (skipSame && square->GetTerrainOverride() == kind)
        return false;
    BTerrainSpell* terrain = MakeTerrainSpell(kind, player, animate);
    CGameContext* game = square->Game();
    if (!terrain || !KS_CHECK(game != nullptr))
        return false;
    // Both guards outlast the cast in the return statement and end in reverse order: the animation
    // flag is cleared first, then the pause ends.
    SBattleTimerPause pause(*game);
    IKSKernel* kernel = game->Kernel();
    SBoardAnimation animation(*game, kernel && IsNoBattle(*kernel));
    return CastSpellOnSquare(terrain, square, nullptr, kCastForced | kCastOnGroupSquare) != nullptr;
}

int SetTerrainOfSquares(YDNode<CSquare>* list, int kind, CPlayer* player) {
    int changed = 0;
    // Null entries and squares already of this kind are not counted: of three nodes, one null and
    // one already alike, at most one adds to the result.
    for (YDNode<CSquare>* node = list; node; node = node->GetNext())
        if (CSquare* square = node->GetValue(); square && SetSquareTerrain(square, kind, player, 0, true))
            ++changed;
    YDNode<CSquare>::DeleteList(list);
    return changed;
}

int SetTerrainAround(CSquare* origin, int gatherType, int kind, CPlayer* player) {
    // A null origin is reported the same way as an origin without a game, and changes nothing.
    CGameContext* game = origin ? origin->Game() : nullptr;
    if (!KS_CHECK(game != nullptr))
        return 0;
    const SGatherContext context(player);
    // Structures and their footprints keep their ground.
    return SetTerrainOfSquares(
        GatherSquares(*game, gatherType, origin, kSqNoStructure | kSqNoFootprint, &context, nullptr), kind,
        player);
}

int SetTerrainAroundSpell(CSpell* spell, int gatherType, int kind) {
    if (!KS_CHECK(spell != nullptr))
        return 0;
    // A spell that is on no square passes null on, which SetTerrainAround reports and answers with
    // 0.
    return SetTerrainAround(spell->GetSquare(), gatherType, kind, spell->GetController());
}
