// Carrying a spell out: every spell that enters play, a card cast as a potent or a helper that another
// spell makes, passes through CMageDlg::ExecuteSpell.
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_trace.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/scard/card_messages.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The journal's cast flags beyond the forced bit.
constexpr unsigned kCastNoCard = 0x80;

void Journal(const char* tag, const std::string& body) {
    WriteJournalLine(tag, body);
}

// A nameless spell is written by its id: id 501 gives "[<501>]", where a named one gives
// "[Firebolt]".
std::string SpellText(const CSpell* spell) {
    const std::string name = spell->GetName();
    return "[" + (name.empty() ? "<" + std::to_string(spell->GetId()) + ">" : name) + "]";
}

} // namespace

// True means that the target took the spell, even if the spell was dispelled on the way; false
// means a null spell, a spell without a target, or a target that refused it. source is read just
// for forced casts, to copy its identity.
bool CMageDlg::ExecuteSpell(CSpell* spell, unsigned castFlags, CSpell* source) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    TCountedRef<CSpell> keep(spell); // hooks may let go of the spell while it is carried out
    if (!spell->Game())
        spell->SetGame(&m_game);
    spell->SetState(kSpellPlayed);
    spell->SetCastFlags(static_cast<int>(castFlags));
    spell->EnsureInstanceIndex();
    spell->SetCastNumber(m_game.NextCastNumber());

    CSpellTarget* target = GetSpellTarget(spell);
    std::string active = SpellText(spell) + " &" + std::to_string(static_cast<uint32_t>(spell->GetIndex()));
    if (castFlags & kCastSpreadCopy)
        active += " [downcast]";
    if (castFlags & kCastForced)
        active += " [helper]";
    Journal("SPELLACTIVE", active + " on " + TargetText(target) + ".");
    // Without a target nothing is enchanted or shown: the game is reported out of sync, and no
    // squander event follows.
    if (!target) {
        const CPlayer* controller = spell->GetController();
        ReportOutOfSync("Error while casting " + (controller ? controller->GetName() : std::string()) +
                        "'s " + spell->GetName() + " spell:\r\nTarget is null!\r\n");
        return false;
    }

    spell->SetForced(IsForcedCast(castFlags));
    if (IsForcedCast(castFlags))
        spell->CopyIdentityFrom(source);

    if (target->Enchant(spell, castFlags)) {
        Journal("SPELLEXECUTE", SpellText(spell));
        ShowCastResult_(target, spell, castFlags, true);
        // Enchant or the display may already have dispelled the spell; it then counts as executed
        // but is not added to its controller, not activated, and raises no ON_POST_ENCHANT.
        if (spell->IsDispelled())
            return true;
        CPlayer* controller = spell->GetController();
        if (KS_CHECK(GetPlayerIndex(controller) >= 0))
            controller->AddSpell(spell);
        spell->SetState(kSpellBeingCast);
        spell->Activate();
        // A spell that dispelled itself while it took effect stays dispelled.
        if (!spell->IsDispelled())
            spell->SetState(kSpellInPlay);
        SettleAfterActivation_(target, spell);
        if (!spell->IsDispelled() && m_ui)
            m_ui->AddSpellToPane(target, spell);
        // This event goes out even when the spell dispelled itself or was taken off by the
        // settling above; keep still holds the object for it.
        target->RaiseEventWithSpell(ON_POST_ENCHANT, spell);
        return true;
    }

    Journal("SPELLSQUANDER", SpellText(spell));
    ShowCastResult_(target, spell, castFlags, false);
    // The world hears of a refused spell unless the target can: a group needs a living minion and
    // a square, a creature must be alive with its group on a square. Type 64 goes to its target in
    // either state.
    CSpellTarget* hearer = GetWorldTarget();
    if (spell->GetTargetType() == 64) {
        hearer = target;
    } else if (auto* group = dynamic_cast<CGroup*>(target)) {
        if (GroupHasLivingMinion(group) && GroupIsOnSquare(group))
            hearer = target;
    } else if (target->IsCreature()) {
        auto* minion = static_cast<YDCreature*>(target);
        if (IsMinionAlive(minion) && MinionGroupIsOnSquare(minion))
            hearer = target;
    }
    if (hearer)
        hearer->RaiseEventWithSpell(ON_POST_SQUANDER, spell);
    return false;
}

// Forced casts stay hidden, as do executed ones flagged kCastNoCard; of a spread cast just an
// executed first copy is shown; other casts are shown unless they executed and are already
// dispelled.
void CMageDlg::ShowCastResult_(CSpellTarget* target, CSpell* spell, unsigned castFlags, bool executed) {
    bool shown;
    if (IsForcedCast(castFlags) || ((castFlags & kCastNoCard) && executed))
        shown = false;
    else if (castFlags & kCastSpreadCopy)
        shown = (castFlags & kCastFirstCopy) && executed;
    else
        shown = !(executed && spell->IsDispelled());
    if (shown) {
        if (executed)
            spell->PlayCardSound();
        // The flags add up from 3: a refused spell of the local player gives 3 + 4 + 8 = 15, an
        // executed one of another controller 3.
        if (m_ui)
            m_ui->ShowSpellCard(spell, nullptr,
                                3 + (IsSpellControllerLocal(spell) ? 4 : 0) + (executed ? 0 : 8));
    }
    target->UpdateForSpell(spell, executed ? 1 : 0);
}

void CMageDlg::SettleAfterActivation_(CSpellTarget* target, CSpell* spell) {
    bool leaves = false;
    switch (spell->GetSpellType()) {
    case 1:
        // The square hears of the summoning while the spell has not yet been taken off its target;
        // the dispel comes after the switch.
        if (CSquare* square = spell->GetSquare())
            square->RaiseEventWithSquare(ON_SUMMONING, square);
        leaves = true;
        break;
    case 2:
        leaves = true;
        break;
    case 5:
        // A type 5 spell stays just when it is both forced and without a card; with a card, or not
        // forced, it leaves at once.
        leaves = !(!spell->HasCard() && spell->IsForced());
        break;
    default:
        break;
    }
    if (leaves) {
        spell->DispelFromTarget();
        DropInvalidSpells(target, nullptr);
    } else {
        DropInvalidSpells(target, spell);
    }
}
