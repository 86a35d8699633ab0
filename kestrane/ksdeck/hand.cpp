/*
 * Keeps the hand's slots, the spells in them and the host's hand bar in step. A card comes in
 * through Draw, which makes a spell, takes a reference for the slot and tells the host. It goes
 * out through ReleaseSlot_, which Remove, Clear and the discards all end in and which gives that
 * reference back. The discard choice is a plain pointer without a reference, so it is cleared when
 * its card leaves.
 */
#include "kestrane/ksdeck/hand.h"

#include <sstream>

#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_trace.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/scard/card_manager.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// RemoveFromBar's kinds.
constexpr int kEveryCard = -1;
constexpr int kRevolvingCost = 32;

} // namespace

// Starts from the card data each time, so a cost the spell had before is replaced, not added to.
void ApplyCardCost(CSpell* spell, int house) {
    if (!spell)
        return;
    CSpellCost cost = GetCardManager().GetSpellCost(spell->GetId());
    cost.TransmuteCost(house, spell->GetName());
    spell->SetCost(cost);
}

CHand::~CHand() {
    Clear();
}

CSpell* CHand::Draw(CPlayer* owner, int cardId, int house) {
    int position = 0;
    // The slot is looked for before the deck is asked: with a full hand no card may be drawn, or
    // it would be lost.
    while (position < kSize && m_slots[static_cast<size_t>(position)])
        ++position;
    if (position == kSize)
        return nullptr;
    if (cardId == 0 && m_host) {
        const SCardRef next = m_host->DrawCard();
        cardId = next.cardId;
        house = next.house;
    }
    if (cardId == 0)
        return nullptr;
    CSpell* spell = CreateSpellById(cardId, owner);
    if (!KS_CHECK(spell != nullptr))
        return nullptr;
    m_slots[static_cast<size_t>(position)] = spell;
    ApplyCardCost(spell, house);
    // This reference belongs to the slot; ReleaseSlot_ gives it back.
    spell->AddRef();
    spell->SetState(kSpellInHand);
    if (m_host)
        m_host->AddToHandBar(spell, position);
    WriteJournalLine("HAND", CardRefText({cardId, house}) + "@" + std::to_string(position));
    return spell;
}

int CHand::Fill(CPlayer* owner) {
    if (!m_drawing)
        return 0;
    int drawn = 0;
    // Ends after at most kSize draws, since each success fills a slot.
    while (Draw(owner, 0, 0))
        ++drawn;
    return drawn;
}

int CHand::CountCards() const {
    int count = 0;
    for (const CSpell* spell : m_slots)
        count += spell ? 1 : 0;
    return count;
}

int CHand::IndexOf(const CSpell* spell) const {
    // The test for null keeps an empty slot from matching a null spell.
    for (int position = 0; position < kSize; ++position)
        if (spell && m_slots[static_cast<size_t>(position)] == spell)
            return position;
    return kSize;
}

CSpell* CHand::GetAt(int position) const {
    return position >= 0 && position < kSize ? m_slots[static_cast<size_t>(position)] : nullptr;
}

int CHand::GetCardIds(std::vector<int>& ids, int n) const {
    for (const CSpell* spell : m_slots)
        if (spell && static_cast<int>(ids.size()) < n)
            ids.push_back(spell->GetId());
    return static_cast<int>(ids.size());
}

bool CHand::ForgetDiscardChoice(CSpell* spell) {
    if (!spell || spell != m_discardChoice)
        return false;
    m_discardChoice = nullptr;
    return true;
}

void CHand::DiscardChoice() {
    if (!m_discardChoice) {
        m_discarded = {};
        return;
    }
    // Id, house and slot are read before Remove, which may drop the last reference to the spell.
    m_discarded = {m_discardChoice->GetId(), m_discardChoice->GetCost().GetHouse()};
    Log(kLogMilestone) << "WMSG: Discarding " << CardRefText(m_discarded) << "@" << IndexOf(m_discardChoice)
                       << std::endl;
    Remove(m_discardChoice);
    // ReleaseSlot_ has already cleared the choice if the card was in the hand; this line covers a
    // choice that was not.
    m_discardChoice = nullptr;
}

bool CHand::DiscardAt(int position) {
    CSpell* spell = GetAt(position);
    if (!spell)
        return false;
    m_discardChoice = spell;
    DiscardChoice();
    return true;
}

bool CHand::Remove(CSpell* spell) {
    const int position = IndexOf(spell);
    if (!KS_CHECK(position < kSize))
        return false;
    ReleaseSlot_(position);
    return true;
}

int CHand::RemoveAll(const std::vector<CSpell*>& spells) {
    int removed = 0;
    for (CSpell* spell : spells)
        removed += Remove(spell) ? 1 : 0;
    return removed;
}

int CHand::Clear() {
    int count = 0;
    for (int position = 0; position < kSize; ++position)
        if (m_slots[static_cast<size_t>(position)]) {
            ReleaseSlot_(position);
            ++count;
        }
    return count;
}

int CHand::RemoveFromBar(int kind) {
    int count = 0;
    for (CSpell* spell : m_slots) {
        if (!spell)
            continue;
        // UpdateCostInHand changes the card, so it is called for kind 32 only; kind -1 matches
        // without asking.
        const bool matches = kind == kEveryCard || (kind == kRevolvingCost && spell->UpdateCostInHand());
        if (!matches)
            continue;
        if (m_host)
            m_host->RemoveFromHandBar(spell);
        ++count;
    }
    return count;
}

void CHand::ReleaseSlot_(int position) {
    CSpell*& slot = m_slots[static_cast<size_t>(position)];
    if (!slot)
        return;
    CSpell* spell = slot;
    // The slot is emptied before the spell is unpublished and released, so the hand no longer
    // shows the card if either call looks at it.
    slot = nullptr;
    if (spell == m_discardChoice)
        m_discardChoice = nullptr;
    spell->Unpublish();
    spell->Release();
}
