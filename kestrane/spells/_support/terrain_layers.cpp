#include "kestrane/spells/_support/terrain_layers.h"

#include "kestrane/entities/group_move.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/world/terrain_kinds.h"

namespace {

// What a prevented kill may have changed: the hit points and the spells on the minion.
struct SMinionMark {
    int hitPoints;
    int spells;
    bool operator==(const SMinionMark&) const = default;
};

SMinionMark MarkOf(YDCreature* minion) {
    int spells = 0;
    for (CSpellNode* n = minion->GetFirstSpellNode(true); n; n = n->GetNext(true, true))
        ++spells;
    return {minion->GetStoredHitPoints(), spells};
}

bool HoldsGroupItMayNotJoin(const CSquare* square, CGroup* group) {
    for (const YDNode<CGroup>* n = square->GetGroups(); n; n = n->GetNext())
        if (CGroup* there = n->GetValue();
            there && there != group && there->GetController() == group->GetController() &&
            !(group->IsMergeable() && there->IsMergeable() && group->CanJoin(there)))
            return true;
    return false;
}

} // namespace

CPoint UnitStepBetween(const CSquare* a, const CSquare* b) {
    if (!a || !b)
        return CPoint(0, 0);
    return SignOf(CPoint(b->GetX() - a->GetX(), b->GetY() - a->GetY()));
}

void KillByTerrain(BTerrainSpell* spell, YDCreature* minion, int cause) {
    if (!minion)
        return;
    while (minion->IsAlive()) {
        if (spell && spell->IsImmune(minion))
            return;
        const SMinionMark before = MarkOf(minion);
        if (minion->Kick(nullptr, spell, cause) == 2)
            return;
        if (minion->IsAlive() && MarkOf(minion) == before)
            return;
    }
}

void DamageByTerrain(BTerrainSpell* spell, YDCreature* minion, int amount) {
    if (minion)
        minion->Ding(nullptr, spell, amount, 12);
}

void SSlides_::operator()(CGroup* group, CSquare* from, CSquare* ice) const {
    if (!KS_CHECK(group != nullptr))
        return;
    if (!ice || !from || !ice->IsOnBoard() || from == ice)
        return;
    const CPoint d = SignOf(CPoint(ice->GetX() - from->GetX(), ice->GetY() - from->GetY()));
    IKSUI* ui = ice->UI();
    if (ui)
        ui->UiUpdateWindow();
    Slide(group, ice, d);
    // The picture follows the group to where it now stands.
    if (ui) {
        ui->UpdateGroupSprite(group, 0);
        ui->UiUpdateWindow();
    }
}

CSquare* Slide(CGroup* group, CSquare* square, CPoint d) {
    IKSKernel* kernel = square ? square->Kernel() : nullptr;
    if (!kernel)
        return square;
    // At most one step per square of the board, whatever the rules answer.
    for (int steps = 0; steps < 144; ++steps) {
        CSquare* next = kernel->GetSquareAt(CPoint(square->GetX() + d.x, square->GetY() + d.y), true);
        if (!next)
            return square;
        group->CancelMove();
        // A group of its own player there that it may not join would leave it standing beside that group
        // where no arrival settles it (a leap onto the ice would slide it back and forth between two such
        // squares): the slide stops short of it, as an enemy there bounces it.
        if (HoldsGroupItMayNotJoin(next, group))
            return square;
        group->GetGroupMove()->SetToSquare(next);
        group->UpdateMoveDelta();
        if (group->GetSquare() != next)
            return group->GetSquare();
        if (!next->FindSpell(TerrainHelperId(kTerrainIce)))
            return square;
        if (IKSUI* ui = square->UI())
            ui->AnchorGroupSprite(group, nullptr);
        square = next;
    }
    return square;
}
