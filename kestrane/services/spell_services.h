// What cards do around their effects: popping a card up on the board, dispelling, killing a minion on a
// spell's behalf, asking which spells a target or a group carries, and changing a spell's controller or its
// card flag for a while. (Changing the terrain of squares is with the terrain spells.)
#pragma once

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_interface/game_fwd.h"

class CPlayer;

// Pops the spell's card up on the board at the object (a square, group or minion), at the spell's own
// square when none is given; 1 when a screen was told, 0 otherwise.
int ShowSpellCard(CSpell* spell, CSpellTarget* object);
// Logs the dispel, shows the card at the object and dispels the spell; 1 when it left play here.
int DispelSpell(CSpell* spell, CSpellTarget* object);

// Options of KillMinionBySpell: dispel the killing spell first (1), and the kill cause.
struct SAttachMode {
    int dispelFirst = 0;
    int cause = 3;

    SAttachMode() = default;
    explicit SAttachMode(int flag) : dispelFirst(flag) {}
    SAttachMode(int flag, int killCause) : dispelFirst(flag), cause(killCause) {}
};

// Shows the spell's card at the position (when a spell is given), dispels the spell first when the options
// say so, then kicks the minion with the options' cause (3 without options); the kick's answer, 0 for no
// minion.
int KillMinionBySpell(CSpell* spell, YDCreature* minion, CSpellTarget* killer, const SAttachMode* options,
                      CSpellTarget* cardPosition);
// Plays the sound (unless 0), then KillMinionBySpell without options and without a card position.
void KillMinionWithSound(CSpellTarget* killer, YDCreature* minion, int sound, CSpell* spell);
// The game's sound of that id, through the screen of the game the object belongs to.
void PlayGameSound(const CSpellTarget* context, int sound);

// The target's enchantments with that id (and, when a player is given, that controller).
int CountSpellsWithId(const CSpellTarget* target, int id, const CPlayer* player);
// The target carries a spell with one of the ids, tried in order.
bool HasAnySpellId(const CSpellTarget* target, const int* first, const int* end);
// A minion of the group (its whole list, other than the excluded one) carries a spell with the id.
bool GroupHasSpellIdExcept(const CGroup* group, int id, const YDCreature* excluded);
bool SquareGroupHasSpellId(const CSquare* square, int id);
bool GroupHasAnySpellId(const CGroup* group, const int* first, const int* end);
// A's first minion carries the id, and so does B's unless B is missing or is A; false when both are null.
// With A null, whether B's first minion carries it.
bool GroupsShareSpellId(const CGroup* a, const CGroup* b, int id);

// The spell acts for another controller for the record's lifetime: the player given, or (without one) the
// player of the choice code, which may be none; code 1 without a player, or the spell's own controller,
// changes nothing.
class SControllerSwap {
public:
    SControllerSwap(CSpell* spell, CPlayer* player, int choice);
    ~SControllerSwap();
    SControllerSwap(const SControllerSwap&) = delete;
    SControllerSwap& operator=(const SControllerSwap&) = delete;

private:
    TCountedRef<CSpell> m_spell;
    CPlayer* m_previous = nullptr;
    bool m_swapped = false;
};

// The spell acts as one without a card for the record's lifetime (no card pop-up, no dispel through the
// world). The record keeps the spell alive until it gives the flag back.
class SCardFlagHider {
public:
    explicit SCardFlagHider(CSpell* spell);
    ~SCardFlagHider();
    SCardFlagHider(const SCardFlagHider&) = delete;
    SCardFlagHider& operator=(const SCardFlagHider&) = delete;

private:
    TCountedRef<CSpell> m_spell;
    bool m_hadCard = false;
};
