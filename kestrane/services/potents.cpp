/*
 * Binds potents to their targets, casts them and takes them back. A cast goes through three steps
 * in a fixed order: the price is checked, the target accepts the spell into its list, and the
 * kernel then pays and orders it. The second half looks through a target's list for potents whose
 * requirements have stopped holding and takes them back, but only until the local orders are sent.
 */
#include "kestrane/services/potents.h"

#include <ostream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/facades/spellnode_facade.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/potent_takeback.h"
#include "pombrel/ptlog/logstream.h"

CSpellTarget* sp_BindTarget(CSpell* spell, CSquare* square, int minionIndex, int targetKind, int mode) {
    if (!KS_CHECK(spell != nullptr))
        return nullptr;
    // The combined kinds 3 and 12 are listed beside their single bits, so a mix across families,
    // such as 7, ends in the default branch and is reported.
    switch (targetKind) {
    case 1:
    case 2:
    case 3: {
        CGroup* group = square ? square->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return nullptr;
        // An index of -1 gives null in either case; mode 1 only keeps it from being reported. It
        // must be handled before the lookup, where a negative index counts as a failed check.
        if (minionIndex == -1) {
            if (mode != 1)
                KS_FAIL("a minion order without a minion");
            return nullptr;
        }
        YDCreature* minion = minionIndex >= 0 ? group->GetMinionAt(minionIndex) : nullptr;
        if (!KS_CHECK(minion != nullptr))
            return nullptr;
        // Reached only once the minion is known, so a failed binding leaves the spell's earlier
        // target as it was.
        spell->SetCreature(minion);
        return minion;
    }
    case 4:
    case 8:
    case 12: {
        if (!KS_CHECK(square != nullptr))
            return nullptr;
        CGroup* group = square->GetGroup();
        // The group may be null when the square is empty. The spell is then bound to no group and
        // null is returned without a report.
        spell->SetGroup(group);
        return group;
    }
    case 16:
    case 32:
    case 64:
        if (!KS_CHECK(square != nullptr))
            return nullptr;
        spell->SetSquare(square);
        return square;
    case 128: {
        // The only kind that demands a null square. Nothing is stored on the spell; the caller
        // just gets the kernel's world target.
        if (!KS_CHECK(square == nullptr))
            return nullptr;
        IKSKernel* kernel = spell->Kernel();
        return kernel ? kernel->GetWorldTarget() : nullptr;
    }
    default:
        KS_FAIL("a potent order of an unknown target kind");
        return nullptr;
    }
}

CSpellTarget* PotentAnchor(CSpell* spell, IKSKernel* kernel, CSpellTarget* fallback) {
    // The hand's active spell is tested first, so it is reported at the whirlpool even when it
    // already has a target.
    if (kernel && spell && kernel->Cards().GetHandActiveSpell() == spell)
        return kernel->Cards().Whirlpool();
    CSpellTarget* target = spell ? GetSpellTarget(spell) : nullptr;
    return target ? target : fallback;
}

bool sp_CastPotent(CSpell* spell, CSpellTarget* target) {
    if (!KS_CHECK(spell != nullptr) || !KS_CHECK(target != nullptr))
        return false;
    IKSKernel* kernel = spell->Kernel();
    // The price is checked only where the kernel allows casting on the target; elsewhere the spell
    // goes straight to the target. A spell without a controller counts as one that cannot be paid.
    if (kernel && kernel->CanCastOn(target)) {
        CPlayer* controller = spell->GetController();
        if (!controller || !controller->CanAffordSpell(spell)) {
            Log(kLogInfo) << spell->GetName() << ": sp_CanAffordCost() failed!" << std::endl;
            return false;
        }
    }
    // Comes before the payment, so a refusing target costs nothing and there is nothing to refund.
    if (!target->AddSpell(spell)) {
        Log(kLogInfo) << spell->GetName() << ": sp_CastPotent() failed!" << std::endl;
        return false;
    }
    // The kernel answers false for a spell it has already taken, for instance one offered to a
    // second minion. The spell is in the target's list by then, so the cast still counts as
    // successful.
    if (kernel && kernel->Cards().CastPotent(spell))
        Log(kLogInfo) << SKioCastPotent(spell->GetName(), kernel->Cards().HandIndexOf(spell),
                                        PotentAnchor(spell, kernel, target))
                      << std::endl;
    else
        Log(kLogInfo) << "  CMD::CastPotent() already succeeded." << std::endl;
    return true;
}

void sp_UncastPotent(CSpell* spell) {
    TakeBackPotent(spell);
}

namespace {

// Potents are taken back only while the orders can still change: once they have gone to both clients the
// other client carries them out whatever becomes of them here (the opponent's recruits, trained on this
// client as the turn starts, join groups that our potents were offered to).
bool PotentsStandAsSent(const CSpell* spell) {
    // Without a spell or a kernel the orders count as not sent, so taking back stays possible.
    IKSKernel* kernel = spell ? spell->Kernel() : nullptr;
    return kernel && kernel->AreLocalOrdersSent();
}

CSpell* FirstInvalidPotent(CSpellNode* node) {
    for (; node; node = node->GetNextRaw()) {
        // The raw walk also meets nodes already marked removed, which must not be taken back a
        // second time.
        CSpell* spell = node->IsRemoved() ? nullptr : node->GetSpell();
        if (spell && !SpellRequirementsHold(spell))
            return spell;
    }
    return nullptr;
}

} // namespace

int UncastFirstInvalidPotent(CSpellNode* node) {
    CSpell* spell = FirstInvalidPotent(node);
    if (!spell || PotentsStandAsSent(spell))
        return 0;
    sp_UncastPotent(spell);
    return 1;
}

int UncastInvalidPotents(CSpellTarget* target) {
    if (!KS_CHECK(target != nullptr))
        return 0;
    // Each pass takes one potent off this list, so there are at most as many passes as potents.
    int total = 0;
    // Each pass searches again from the head, because taking one potent back can invalidate
    // another that was already passed. If 502 needs 501 and stands before it, the first pass takes
    // 501 and the second takes 502.
    for (int passes = CountSpellNodes(target->GetFirstPotentNode()); passes > 0; --passes) {
        // The counted reference keeps the spell alive through the take-back, since it is used
        // again for the removal after it.
        TCountedRef<CSpell> spell(FirstInvalidPotent(target->GetFirstPotentNode()));
        if (!spell || PotentsStandAsSent(spell.Get()))
            break;
        sp_UncastPotent(spell.Get());
        target->RemoveSpell(spell.Get()); // it was offered here, whatever it names as its target now
        ++total;
    }
    return total;
}

int UncastInvalidPotentsOfGroup(CGroup* group) {
    int total = 0;
    // Dead minions are passed over, so their potents are neither taken back nor counted.
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        if ((*it)->IsAlive())
            total += UncastInvalidPotents(*it);
    return total;
}
