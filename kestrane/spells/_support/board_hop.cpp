/*
 * Moves groups off the board and back, straight across it, or into another group. A timed absence
 * runs through HopWholeGroupOffBoard, which casts an HBoardHop on the group's square; that spell
 * calls HopGroupOffBoard as it activates and HopGroupOnBoard once the group can return. A jump
 * uses the same pair back to back without unlisting the group, and a merge bypasses both and joins
 * the groups directly. RegisterBoardHopHelpers has to run before a timed hop, since the helper is
 * created by its id.
 */
#include "kestrane/spells/_support/board_hop.h"

#include <sstream>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/services/minion_moves.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/rejuvenate.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/scard/card_manager.h"
#include "pombrel/ptlog/logstream.h"

namespace {

std::string SquareText(const CSquare* square) {
    std::ostringstream os;
    PrintTarget(os, square);
    return os.str();
}

} // namespace

CSquare* BoardSquareAt(CGameContext& game, CPoint cell) {
    IKSKernel* kernel = game.Kernel();
    CSquareArray* board = kernel ? kernel->GetBoard() : nullptr;
    return board ? board->SquareInRect(cell) : nullptr;
}

CGroup* HopGroupOffBoard(CGroup* group, unsigned flags) {
    if (!GroupHasLivingMinion(group))
        return nullptr;
    CSquare* square = group->GetSquare();
    CGameContext* game = group->Game();
    if (!KS_CHECK(square != nullptr && game != nullptr))
        return nullptr;
    // Raised while the group still stands on its square, so handlers can see where it leaves from.
    group->RaiseEvent(ON_HOP_OFF_BOARD);
    square->RemoveGroup(group);
    // From here the group no longer knows its old square, which is why the local copy is used for
    // the redraw.
    group->SetSquare(game->DeadSquare());
    RedrawSquare(square);
    if (flags & kHopForget)
        if (IKSKernel* kernel = game->Kernel())
            kernel->ForgetGroup(group);
    // The screen hides the picture of a group that stands on no square.
    group->UpdateSprite(0);
    return group;
}

CGroup* HopGroupOnBoard(CGroup* group, CSquare* square, CSpell* cardSpell, unsigned flags) {
    if (!group || !square)
        return nullptr;
    if (cardSpell)
        ShowSpellCard(cardSpell, square);
    // Undoes kHopForget from the way off: the group was dropped from the lists then, so both
    // halves of a hop need the same flag. The OwnsGroup test keeps a group from being listed
    // twice.
    if (flags & kHopForget) {
        CPlayer* controller = group->GetController();
        if (controller && !controller->OwnsGroup(group))
            controller->AddGroup(group);
        group->UpdateController(controller);
    }
    square->AddGroup(group);
    group->CancelMove();
    group->UpdateSprite(2);
    square->Repaint(0);
    // Comes last, when the group is listed, placed and drawn, so handlers find it in its final
    // state.
    group->RaiseEvent(ON_HOP_ON_BOARD);
    return group;
}

void ListAwayGroupAgain(CGroup* group) {
    if (CPlayer* controller = group ? group->GetController() : nullptr;
        controller && !controller->OwnsGroup(group))
        controller->AddGroup(group);
}

// Final step for a group whose hop spell ends while it is still away; TBoardHop reaches it through
// DiscardAwayGroup. Without a board the placing is skipped, but the group is still listed for its
// controller and kicked.
void MoveGroupToOffBoardSquare(CGroup* group) {
    CGameContext* game = group ? group->Game() : nullptr;
    if (!game)
        return;
    if (CSquare* corner = BoardSquareAt(*game, CPoint(0, 0)))
        corner->AddGroup(group);
    if (CPlayer* controller = group->GetController(); controller && !controller->OwnsGroup(group))
        controller->AddGroup(group);
    group->DestroySprite();
    group->KickAll(nullptr, nullptr, 4, nullptr);
}

namespace {

// The log's name of the card a hop is made for: its name, or its id as the journal writes a nameless one.
std::string CardLogName(int cardId) {
    const std::string& name = GetCardManager().GetCardName(cardId);
    return name.empty() ? "<" + std::to_string(cardId) + ">" : name;
}

// A spell's hop is logged under the card whose picture it shows, else under the spell's own name.
std::string SpellCardLogName(const CSpell* spell) {
    const std::string& name = GetCardManager().GetCardName(spell->GetArtId());
    return name.empty() ? SpellLogName(spell) : name;
}

CGroup* HopAcross_(CGroup* group, CSquare* to, const std::string& cardName, int soundId) {
    if (!group || !to)
        return nullptr;
    // Read before the hop, because HopGroupOffBoard puts the group on the dead square and the log
    // line needs the old one.
    CSquare* from = group->GetSquare();
    // Flags of 0 on both calls leave the players' lists alone, and the null spell leaves showing a
    // card to HopSpellGroupAcross.
    if (!HopGroupOffBoard(group, 0) || !HopGroupOnBoard(group, to, nullptr, 0))
        return nullptr;
    Log(kLogInfo) << "HopAcross[" << cardName << "]: " << GroupNameText(group) << " from " << SquareText(from)
                  << " to " << SquareText(to) << "." << std::endl;
    if (soundId != 0)
        PlayGameSound(to, soundId);
    return group;
}

} // namespace

CGroup* HopGroupAcross(CGroup* group, CSquare* to, int cardId, int soundId) {
    return HopAcross_(group, to, CardLogName(cardId), soundId);
}

CGroup* HopSpellGroupAcross(CGroup* group, CSquare* to, CSpell* spell, int soundId) {
    if (!spell || !HopAcross_(group, to, SpellCardLogName(spell), soundId))
        return nullptr;
    ShowSpellCard(spell, to);
    return group;
}

namespace {

CGroup* HopInto_(CGroup* group, CGroup* target, const std::string& cardName, CSpell* spell) {
    // Groups join as they merge on a square: one controller, both mergeable, room for both.
    if (!group || !target || group == target || group->GetController() != target->GetController() ||
        !group->IsMergeable() || !target->IsMergeable() || !group->CanJoin(target))
        return nullptr;
    std::ostringstream line;
    PrintTarget(line, group);
    line << " to ";
    PrintTarget(line, target);
    Log(kLogInfo) << "HopInto[" << cardName << "]: " << GroupNameText(group) << " from " << line.str() << "."
                  << std::endl;
    if (spell)
        ShowSpellCard(spell, group->GetSquare());
    group->JoinInto(target);
    if (spell)
        ShowSpellCard(spell, target->GetSquare());
    return target;
}

} // namespace

CGroup* HopGroupInto(CGroup* group, CGroup* target, int cardId) {
    return HopInto_(group, target, CardLogName(cardId), nullptr);
}

CGroup* HopSpellGroupInto(CGroup* group, CGroup* target, CSpell* spell) {
    return spell ? HopInto_(group, target, SpellCardLogName(spell), spell) : nullptr;
}

int DispelGroupSpellsOf(YDCreature* minion, CSpell* exceptSpell, int weight) {
    return DispelMatchingSpells(minion, 12, exceptSpell, weight);
}

CSpell* HopMinionOffBoard(YDCreature* minion, int turns, CSpell* spell, CSquare* returnSquare) {
    if (!minion)
        return nullptr;
    const std::string name = MinionNameText(minion);
    // The minion needs a group of its own first, or its companions would leave with it.
    CGroup* alone = SplitMinionFromGroup(minion, spell);
    if (!alone || !minion->IsAlive())
        return nullptr;
    DispelGroupSpellsOf(minion, nullptr, 1);
    // Losing the group spells can itself kill the minion, so life is tested a second time and no
    // hop is cast for a dead one.
    if (!minion->IsAlive()) {
        SpellAnnounceString(spell, name + " died while losing group spells!", 2, 20);
        return nullptr;
    }
    return HopWholeGroupOffBoard(minion->GetGroup(), turns, spell, returnSquare);
}

CSpell* HopWholeGroupOffBoard(CGroup* group, int turns, CSpell* spell, CSquare* returnSquare) {
    CSquare* square = group ? group->GetSquare() : nullptr;
    if (!square)
        return nullptr;
    auto* hop = static_cast<HBoardHop*>(CreateHelperById(4257, spell ? spell->GetController() : nullptr));
    if (!hop)
        return nullptr;
    // Held through the cast: a refused hop must let go of the group before it goes, or it would kill it.
    TCountedRef<CSpell> keep(hop);
    // GetHopGroup hands this group over during the cast and clears the field, so HopOff takes
    // exactly this group and its check for an empty field passes; HopOff then stores it again.
    hop->SetAwayGroup(group);
    if (!CastSpellOnSquare(hop, square, spell, 0)) {
        hop->SetAwayGroup(nullptr);
        return nullptr;
    }
    hop->SetRemainingTurns(turns);
    // Set after the cast, because Activate makes the helper's own square the return square and
    // would overwrite an earlier choice.
    if (returnSquare)
        hop->SetReturnSquare(returnSquare);
    return hop;
}

void RegisterBoardHopHelpers() {
    RegisterHelperCreator(HBoardHop::kId, CreateSpellOf<HBoardHop>);
}
