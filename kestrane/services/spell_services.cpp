/*
 * Carries out what a card does around its effect and answers questions about who carries which
 * spell. The dispel and kill paths show the card first, then act, and hold a counted reference so
 * the spell can still be used after its own dispel. The queries walk a target's spell nodes or a
 * group's minion list and give zero or false for null. The two records at the end change a spell
 * when built and restore it when destroyed, so nested ones must end in reverse order, as block
 * scope makes them.
 */
#include "kestrane/services/spell_services.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The display mode of a card shown where an effect happens.
constexpr int kShowAtObject = 23;

bool CarriesSpell(const YDCreature* minion, int id) {
    return minion && minion->FindSpell(id) != nullptr;
}

} // namespace

int ShowSpellCard(CSpell* spell, CSpellTarget* object) {
    if (!spell)
        return 0;
    IKSUI* ui = spell->UI();
    if (!ui)
        return 0;
    ui->ShowSpellCard(spell, object ? object : GetSpellSquare(spell), kShowAtObject);
    return 1;
}

int DispelSpell(CSpell* spell, CSpellTarget* object) {
    if (!KS_CHECK(spell != nullptr))
        return 0;
    TCountedRef<CSpell> keep(spell);
    Log(kLogInfo) << "Dispelling: " << spell->GetName() << " &" << static_cast<uint32_t>(spell->GetIndex())
                  << std::endl;
    ShowSpellCard(spell, object);
    // Comparing the state before and after gives 0 both for a spell already dispelled and for one
    // that Dispel leaves in play.
    const bool wasDispelled = spell->IsDispelled();
    spell->Dispel();
    return !wasDispelled && spell->IsDispelled() ? 1 : 0;
}

int KillMinionBySpell(CSpell* spell, YDCreature* minion, CSpellTarget* killer, const SAttachMode* options,
                      CSpellTarget* cardPosition) {
    if (!KS_CHECK(minion != nullptr))
        return 0;
    TCountedRef<CSpell> keep(spell);
    if (spell)
        ShowSpellCard(spell, cardPosition);
    // The spell is still handed to Kick after this dispel, which the reference above makes
    // possible. A null spell skips both steps and goes on to Kick as null.
    if (options && options->dispelFirst == 1 && spell)
        spell->Dispel();
    return minion->Kick(killer, spell, options ? options->cause : 3);
}

void KillMinionWithSound(CSpellTarget* killer, YDCreature* minion, int sound, CSpell* spell) {
    if (sound != 0)
        PlayGameSound(minion ? static_cast<const CSpellTarget*>(minion) : spell, sound);
    KillMinionBySpell(spell, minion, killer, nullptr, nullptr);
}

void PlayGameSound(const CSpellTarget* context, int sound) {
    if (IKSUI* ui = context ? context->UI() : nullptr)
        ui->PlayGameSound(sound);
}

int CountSpellsWithId(const CSpellTarget* target, int id, const CPlayer* player) {
    if (!target)
        return 0;
    int count = 0;
    for (const CSpellNode* n = target->GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (const CSpell* s = n->GetSpell();
            s && s->GetId() == id && (!player || s->GetController() == player))
            ++count;
    return count;
}

bool HasAnySpellId(const CSpellTarget* target, const int* first, const int* end) {
    if (!target)
        return false;
    for (const int* id = first; id != end; ++id)
        if (target->FindSpell(*id))
            return true;
    return false;
}

bool GroupHasSpellIdExcept(const CGroup* group, int id, const YDCreature* excluded) {
    if (!group)
        return false;
    // Inside the loop m is never null, so a null excluded leaves no minion out; the two callers
    // below depend on that.
    for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        if (m != excluded && CarriesSpell(m, id))
            return true;
    return false;
}

bool SquareGroupHasSpellId(const CSquare* square, int id) {
    return square && GroupHasSpellIdExcept(square->GetGroup(), id, nullptr);
}

bool GroupHasAnySpellId(const CGroup* group, const int* first, const int* end) {
    for (const int* id = first; id != end; ++id)
        if (GroupHasSpellIdExcept(group, *id, nullptr))
            return true;
    return false;
}

bool GroupsShareSpellId(const CGroup* a, const CGroup* b, int id) {
    if (!a && !b)
        return false;
    if (a) {
        if (!CarriesSpell(a->GetFirstMinion(), id))
            return false;
        if (!b || b == a)
            return true;
    }
    // b cannot be null here: two nulls returned at the top, and a missing b returned inside the
    // branch. An empty group gives a null first minion, which CarriesSpell answers with false.
    return CarriesSpell(b->GetFirstMinion(), id);
}

SControllerSwap::SControllerSwap(CSpell* spell, CPlayer* player, int choice) : m_spell(spell) {
    if (!m_spell)
        return;
    CPlayer* current = m_spell->GetController();
    if (player) {
        if (player == current)
            return;
    } else {
        if (choice == 1)
            return;
        player = ChoosePlayer(choice, m_spell.Get());
    }
    m_previous = current;
    // A flag of its own, because a null previous controller is possible and must be put back too.
    // The early returns leave it false, and the destructor then touches nothing.
    m_swapped = true;
    m_spell->SetController(player);
}

SControllerSwap::~SControllerSwap() {
    if (m_swapped)
        m_spell->SetController(m_previous);
}

SCardFlagHider::SCardFlagHider(CSpell* spell) : m_spell(spell) {
    if (m_spell) {
        // Read before it is cleared, so that a spell without a card gets false back rather than
        // true.
        m_hadCard = m_spell->HasCard();
        m_spell->SetHasCard(false);
    }
}

SCardFlagHider::~SCardFlagHider() {
    if (m_spell)
        m_spell->SetHasCard(m_hadCard);
}
