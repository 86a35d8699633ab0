// Spells cast on a group: a group holds none itself. A spell is checked against the group and then lives
// on its minions; an infectious spell sits on every minion, one copy each, and spreads to minions that
// join later.
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// What makes two infectious spells the same for spreading: their id and their mother.
struct SIdGm_ {
    int id;
    const CSpell* mother;
    bool operator<(const SIdGm_& o) const {
        // std::less gives a total order even for unrelated pointers, which std::set needs and the
        // built-in comparison does not promise.
        return id != o.id ? id < o.id : std::less<const CSpell*>()(mother, o.mother);
    }
    // A spell is like a key when the ids are equal and the key has no mother or the same.
    bool IsLike(const CSpell* spell) const {
        return spell->GetSpellId() == id && (!mother || mother == spell->GetMother());
    }
};

SIdGm_ KeyOf(const CSpell* spell) {
    return {spell->GetSpellId(), spell->GetMother()};
}

// Looks along the minion's spell nodes for one that matches the key. InfectMinions uses it to
// avoid giving a minion a second copy.
bool CarriesLike(const YDCreature* minion, const SIdGm_& key) {
    for (const CSpellNode* n = minion->GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (n->GetSpell() && key.IsLike(n->GetSpell()))
            return true;
    return false;
}

CInfectiousCreatureSpell* AsInfectious(CSpell* spell) {
    return spell && spell->IsInfectious() ? dynamic_cast<CInfectiousCreatureSpell*>(spell) : nullptr;
}

} // namespace

// An infectious spell goes to every minion as the same object, not as duplicates. Any other spell
// goes to the minion it is bound to, or to one chosen through the UI; unbound and without a UI it
// is refused.
bool CGroup::AddSpell(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    if (spell->IsInfectious()) {
        // A spell that already names a group is offered to that group's minions, even when the
        // call came through another one.
        CGroup* group = spell->GetGroup() ? spell->GetGroup() : this;
        for (CMinionIter it(group); !it.AtEnd(); ++it) {
            spell->SetCreature(*it);
            (*it)->CSpellTarget::AddSpell(spell);
        }
        // The offer stays the group's: a minion left bound would make the last one its only target, while
        // the order names the group and the other client carries it out on every minion.
        spell->SetCreature(nullptr);
        if (IKSUI* ui = UI())
            ui->SelectSquareOf(this);
        return true;
    }
    if (YDCreature* minion = spell->GetCreature())
        return minion->CSpellTarget::AddSpell(spell);
    IKSUI* ui = UI();
    return ui ? ui->ChooseMinion(m_square, spell) : false;
}

bool CGroup::RemoveSpell(CSpell* spell) {
    if (!spell)
        return false;
    // Letting go of the spell may drop other references to it, and it is still used after the
    // loop.
    TCountedRef<CSpell> keep(spell);
    bool removed = false;
    for (CMinionIter it(this); !it.AtEnd(); ++it) {
        spell->SetCreature(*it);
        // The call stands before the || so that every minion is asked, even after one has already
        // removed the spell.
        removed = (*it)->CSpellTarget::RemoveSpell(spell) || removed;
    }
    spell->SetCreature(nullptr);
    spell->SetGroup(nullptr);
    spell->SetSquare(nullptr);
    return removed;
}

bool CGroup::ClearSpells() {
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        (*it)->CSpellTarget::ClearSpells();
    return true;
}

bool CGroup::Disenchant(CSpell* spell) {
    // True only when a minion let go of the spell: an absent spell is not reported as disenchanted.
    bool any = false;
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        any = (*it)->CSpellTarget::Disenchant(spell) || any;
    return any;
}

bool CGroup::IsTargetable(CSpell* spell, unsigned) {
    return spell && (spell->GetTargetType() & 0xF) != 0;
}

// Binds the spell to this group and its square before any test, and the binding stays after a
// refusal. With kCastGroupTest the group's own tests are enough; otherwise at least one minion
// must accept as well.
bool CGroup::IC(CSpell* spell, unsigned castFlags, SCastVerdict* out) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    spell->SetGroup(this);
    spell->SetSquare(m_square);
    if (!IsTargetable(spell, castFlags))
        return false;
    if (!IsForcedCast(castFlags) && GroupHasNoOwner(this))
        return false;
    // A forced cast does not skip this test: an answer of 4 on the square still refuses an
    // infectious spell, 5 lets it through.
    if (spell->IsInfectious() && spell->CheckRequirementOn(m_square) < 5)
        return false;
    if (castFlags & kCastGroupTest)
        return true;
    return CastOnMinions(spell, castFlags, out);
}

// Asks the minions in list order and stops at the second that accepts, since two are enough to
// know that the choice is open. An infectious spell is marked as a copy only while they are asked.
bool CGroup::CastOnMinions(CSpell* spell, unsigned castFlags, SCastVerdict* out) {
    CInfectiousCreatureSpell* infectious = AsInfectious(spell);
    if (infectious)
        infectious->SetCopy(true);
    YDCreature* accepting = nullptr;
    int accepted = 0;
    for (CMinionIter it(this); !it.AtEnd(); ++it) {
        SCastVerdict verdict;
        if ((*it)->IC(spell, castFlags, &verdict)) {
            if (++accepted > 1)
                break; // more than one minion could take it
            accepting = *it;
        } else if (out) {
            out->KeepHigher(verdict);
        }
    }
    if (infectious) {
        infectious->SetCopy(false);
        spell->SetCreature(nullptr);
    } else {
        // With one accepting minion the spell is bound to it, and AddSpell later goes straight
        // there. With two, accepted is 2 and the spell stays unbound, so AddSpell asks for a
        // choice.
        spell->SetCreature(accepted == 1 ? accepting : nullptr);
    }
    // The verdicts collected from refusing minions no longer matter once one has accepted.
    if (accepted > 0 && out)
        out->Reset();
    return accepted > 0;
}

// Works on the group found through the spell, which need not be this one: first the bound group,
// then the named group, then the one standing on the spell's square.
bool CGroup::Enchant(CSpell* spell, unsigned castFlags) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    TCountedRef<CSpell> keep(spell);
    CGroup* group = spell->GetBoundGroup();
    if (!group)
        group = spell->GetGroup();
    if (!group && spell->GetSquare())
        group = spell->GetSquare()->GetGroup();
    if (!group) {
        if (!IsForcedCast(castFlags))
            KS_FAIL("a group enchantment without a group");
        return false;
    }
    CSquare* square = group->GetSquare();
    spell->SetSquare(square);
    if (!KS_CHECK(square != nullptr && square->IsOnBoard() && GroupIsOnSquare(group)))
        return false;
    // The group test ends IC before the minions are asked, so nothing is bound to a single minion
    // here; the minions come into play in InfectMinions.
    if (!group->IC(spell, castFlags | kCastGroupTest, nullptr))
        return false;
    const int copies = InfectMinions(spell, castFlags, group, nullptr);
    if (copies > 0)
        square->RaiseEventWithSpell(ON_ENCHANT, spell);
    // The group is read from the square again, because the casts and the event above may have
    // changed who stands there.
    if (CGroup* standing = square->GetGroup())
        standing->SpreadInfections();
    // The cast spell itself only stood for its copies: its controller retires it.
    if (CPlayer* controller = spell->GetController())
        controller->AddDefunctSpell(spell);
    return copies > 0;
}

// Without a carrier, each minion is offered a copy with no test for an existing one. With a
// carrier, the carrier and the minions that already hold a like spell are passed over. Returns how
// many copies were carried out.
int CGroup::InfectMinions(CSpell* spell, unsigned castFlags, CGroup* group, YDCreature* carrier) {
    CInfectiousCreatureSpell* infectious = AsInfectious(spell);
    if (!KS_CHECK(infectious != nullptr) || !group)
        return 0;
    const SIdGm_ key = KeyOf(spell);
    int copies = 0;
    for (CMinionIter it(group); !it.AtEnd(); ++it) {
        YDCreature* minion = *it;
        if (minion == carrier || (carrier && CarriesLike(minion, key)))
            continue;
        // If the first of three minions refuses its copy, copies is still 0 and the second is
        // tried with kCastFirstCopy too. After a success the rest go without it.
        const unsigned flags = !carrier && copies == 0 ? castFlags | kCastFirstCopy : castFlags;
        if (InfectMinion(spell, flags, minion)) {
            ++copies;
            // With this flag set, one successful copy ends the round.
            if (infectious->GetInfectiousFlag())
                break;
        }
    }
    return copies;
}

// Casts a duplicate bound to this minion and leaves the given spell unbound, so one spell can
// serve the whole loop in InfectMinions.
bool CGroup::InfectMinion(CSpell* spell, unsigned castFlags, YDCreature* minion) {
    CInfectiousCreatureSpell* infectious = AsInfectious(spell);
    IKSKernel* kernel = Kernel();
    if (!KS_CHECK(infectious != nullptr) || !KS_CHECK(kernel != nullptr))
        return false;
    CSpell* made = infectious->Duplicate();
    if (!made)
        return false;
    TCountedRef<CSpell> copy(made); // a refused copy goes with this reference
    if (auto* copyInfectious = AsInfectious(made))
        copyInfectious->SetCopy(true);
    made->SetCreature(minion);
    return kernel->ExecuteSpell(made, castFlags | kCastSpreadCopy, made);
}

// Treats each minion in turn as a carrier, but spreads a given id and mother once per call. If two
// minions carry the same pair, the first one's spell goes to those lacking it and the second only
// raises skipped.
bool CGroup::SpreadInfections() {
    std::set<SIdGm_> spread;
    int skipped = 0;
    int copies = 0;
    for (CMinionIter carrier(this); !carrier.AtEnd(); ++carrier) {
        // The spells are collected with counted references first, because the casts below may
        // change the carrier's nodes or release a spell.
        std::vector<TCountedRef<CSpell>> spells;
        for (SSpellIter s(*carrier, 0); !s.AtEnd(); s.Advance(1, 0))
            if (*s)
                spells.emplace_back(*s);
        for (const TCountedRef<CSpell>& spell : spells) {
            CInfectiousCreatureSpell* infectious = AsInfectious(spell.Get());
            // Being in play is tested here, not while collecting, since an earlier cast in this
            // loop may have ended the spell.
            if (!infectious || !spell->IsInPlay() || infectious->GetInfectiousFlag())
                continue;
            if (!spread.insert(KeyOf(spell.Get())).second) {
                ++skipped;
                continue;
            }
            copies += InfectMinions(spell.Get(), kCastForced, this, *carrier);
        }
    }
    if (!spread.empty() || skipped > 0)
        Log(kLogTrace) << TargetText(this) << ": SOI_: infected " << spread.size() << ", skipped " << skipped
                       << "." << std::endl;
    return copies > 0;
}

// Hands on the infectious spells among the minions' potents, adding the same object and no
// duplicate. The lookup by persistent id keeps a minion from getting one twice, so a repeated call
// adds nothing new.
void CGroup::ShareInfections() {
    for (CMinionIter a(this); !a.AtEnd(); ++a) {
        // Collected up front for the same reason as in SpreadInfections: the loop below adds to
        // potents while it runs.
        std::vector<TCountedRef<CSpell>> potents;
        for (CSpellNode* n = (*a)->GetFirstPotentNode(); n; n = n->GetNext(true, false)) {
            if (!KS_CHECK(n->GetSpell() != nullptr))
                continue;
            potents.emplace_back(n->GetSpell());
        }
        for (const TCountedRef<CSpell>& s : potents) {
            if (!s->IsInfectious())
                continue;
            for (CMinionIter b(this); !b.AtEnd(); ++b)
                if (*b != *a && !(*b)->FindPotent(s->GetPersistentId()))
                    (*b)->CSpellTarget::AddSpell(s.Get());
        }
    }
}
