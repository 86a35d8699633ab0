/*
 * Changes who holds the structure on a square and supplies the turn numbers for the log and chat.
 * In ChangeStructure a capture empties the square and then takes the same path as a gift, which
 * replaces the structure with a colony; both may run on into the release step, which dispels the
 * colony helper. The turn functions read the kernel's number, and CheckTurnDelimiter compares a
 * turn with one the caller stores.
 */
#include "kestrane/services/structure_services.h"

#include <algorithm>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/world/magedlg.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/magedlg.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/registry.h"

namespace {

// The kick's cause: taken by a spell.
constexpr int kKickedBySpell = 4;

void DispelColony(CSpell* colony, bool showCard) {
    // The flag must be set before Dispel, which acts on it: a release passes false and an explicit
    // dispel of the colony passes true.
    colony->SetHasCard(showCard);
    colony->Dispel();
}

} // namespace

void UpdateStructure(CRecruitFactory* structure) {
    if (KS_CHECK(structure != nullptr))
        structure->UpdateArt();
}

void UpdateSquareStructure(CSquare* square) {
    if (KS_CHECK(square != nullptr))
        UpdateStructure(square->GetStructure());
}

CSpell* FindColony(CSquare* square) {
    return square ? square->FindSpell(kColonyHelper) : nullptr;
}

bool ChangeStructure(CSquare* square, CSpell* spell, int flags, int action, int designator) {
    if (!KS_CHECK(square != nullptr) || action == kStructureNoAction)
        return false;
    IKSKernel* kernel = square->Kernel();
    if (action == kStructureAffect) {
        if ((flags & kStructureDispelColony) != 0)
            if (CSpell* colony = FindColony(square))
                DispelColony(colony, true);
        if ((flags & kStructureDestroy) != 0)
            square->RemoveStructure(true);
    } else if (action >= kStructureCapture && action <= kStructureRelease) {
        if (action == kStructureCapture) {
            CGroup* group = square->GetGroup();
            if (!group)
                return false;
            // The controller is read before KickAll, since the group may be gone from the square
            // afterwards. Without a kernel the designator stays 5 and the range check below
            // refuses it.
            if (designator == kDesignateCapturer && kernel)
                designator = kernel->GetPlayerIndex(group->GetController());
            group->KickAll(spell, spell, kKickedBySpell, nullptr);
        }
        if (action <= kStructureGive) {
            // Turns designator 3 or 4 into a player index; a quantity of 1, for example, gives
            // player 1. One that cannot be resolved keeps its value, is above 2 and is refused
            // below.
            if (designator == kDesignateController && spell && kernel)
                designator = kernel->GetPlayerIndex(spell->GetController());
            else if (designator == kDesignateQuantity && spell)
                designator = spell->GetQuantity();
            if (designator < 0 || designator > 2 || square->GetStructureKind() == kStructureKeep || !kernel ||
                !kernel->GetPlayer(designator))
                return false;
            // The structure changes hands as a new town of the player, held by the spell's colony helper.
            square->RemoveStructure(true);
            square->CreateColony(designator, spell);
        }
        // This compares the whole value and does not test a bit: flags 8 keep the helper, while 12
        // (8 and 4) release it. The release action gets here with any flags.
        if (action == kStructureRelease || flags != kStructureDispelColony) {
            if (CSpell* colony = FindColony(square))
                DispelColony(colony, false);
            // Tested first because UpdateSquareStructure reports a missing structure as an
            // internal error.
            if (square->GetStructure())
                UpdateSquareStructure(square);
        }
    } else if (action == kStructureColonise) {
        if (FindColony(square))
            return false;
        CPlayer* player = spell                    ? spell->GetController()
                          : square->GetStructure() ? square->GetStructure()->GetOwner()
                                                   : nullptr;
        CSpell* helper = CreateHelperById(kColonyHelper, player);
        if (helper)
            CastSpellOnSquare(helper, square, spell, 0);
        if (square->GetStructure())
            UpdateSquareStructure(square);
    }
    // An action outside the known range, such as 9, matches no branch, so it only redraws and
    // answers true.
    RedrawSquare(square);
    return true;
}

std::string TurnDelimiterText(int turn) {
    return "---- Turn " + std::to_string(turn) + ": ----";
}

int CurrentTurn(CGameContext* game) {
    auto* kernel = dynamic_cast<CMageDlg*>(game ? game->Kernel() : nullptr);
    // dynamic_cast passes null through, so a null game, a missing kernel and a kernel of another
    // type all give -1.
    return kernel ? kernel->Turn().Number() : -1;
}

int CurrentTurnWithDelta(CGameContext* game, int turn) {
    const bool alone = !game || game->Options() == &GetLocalNinjaManager();
    if (!alone)
        return turn;
    return turn +
           static_cast<int>(SRegistry(std::string(), "Debug", SRegistry::kQuery).Query("GameTurnDelta", 0));
}

int CurrentTurn(const CSpellTarget* context) {
    // The -1 for a missing kernel is raised to 0, so callers of this overload never see a negative
    // turn.
    return context ? std::max(CurrentTurn(context->Game()), 0) : 0;
}

bool CheckTurnDelimiter(int currentTurn, int* rememberedTurn, std::string* text) {
    // Any difference counts, also a lower turn. With 3 remembered, turn 4 is stored and answers
    // true; asking again with 4 answers false and leaves the text alone.
    if (!rememberedTurn || currentTurn == *rememberedTurn)
        return false;
    *rememberedTurn = currentTurn;
    if (text)
        *text = TurnDelimiterText(currentTurn);
    return true;
}
