/*
 * Shows or redraws a card's button through the subscriber attached to its spell, then makes the
 * host window update at once. A null spell or host ends either call before anything is touched.
 */
#include "kestrane/ksui/game/graphics/hand_bar.h"

#include "kestrane/ksui/game/graphics/spell_button.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/sui/const/card_layout.h"

namespace {

// Null when the spell's subscriber is missing or of another type; callers then skip the button but
// still update the window.
CSpellSubscriber* CardSubscriber(CSpell* spell) {
    return dynamic_cast<CSpellSubscriber*>(spell->GetSubscriber());
}

} // namespace

void CHandBar::AddCard(CSpell* spell, int position, ISpellButtonHost* host) {
    if (!KS_CHECK(spell != nullptr) || !host)
        return;
    if (CSpellSubscriber* subscriber = CardSubscriber(spell))
        subscriber->ShowIn(host, 1, 0, GetHandCardPos(position));
    host->UpdateWindowNow();
}

void CHandBar::RemoveCard(CSpell* spell, ISpellButtonHost* host) {
    if (!KS_CHECK(spell != nullptr) || !host)
        return;
    if (CSpellSubscriber* subscriber = CardSubscriber(spell))
        subscriber->ShowIn(host, 1, 0);
    host->UpdateWindowNow();
}
