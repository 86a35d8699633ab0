// What the card set's scenarios share beside the test world (card_world_testing.h): a turn start heard by
// every player's spells, a group's newest minion, and the recruit tile a minion's spells make of a name.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "orbhold/selements/walk.h"

// Cast as a player's card is cast: not forced, so the targets' enchantments are asked for consent (the
// casts of SCardWorld are forced, as a card's own effects are).
inline CSpell* PlayerCastOnGroup(SCardWorld& w, int id, CGroup* g, int player = 0) {
    CSpell* card = w.Card(id, player);
    card->SetGame(&w.world.Game());
    return ExecuteOnGroup(card, g, 0);
}
inline CSpell* PlayerCastOnMinion(SCardWorld& w, int id, YDCreature* m, int player = 0) {
    CSpell* card = w.Card(id, player);
    card->SetGame(&w.world.Game());
    return ExecuteOnMinion(card, m, 0);
}

inline void StartTurnOnWorld(SCardWorld& w, int turns = 1) {
    for (int t = 0; t < turns; ++t)
        for (int i = 0; i < 3; ++i)
            w.world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
}

// Whether the target lets in a card of the player's cast on it (not forced), and the first reason it gives
// when not.
inline bool CardLetsIn(SCardWorld& w, CSpellTarget* target, const char* card, int player,
                       std::string* reason = nullptr) {
    TCountedRef<CSpell> probe(w.Card(CardId(card), player));
    probe->SetGame(&w.world.Game());
    SCastVerdict verdict;
    const bool in = target->IC(probe.Get(), 0, &verdict);
    if (reason)
        *reason = verdict.text;
    return in;
}

// Flying takes the minion over every terrain.
inline bool Flies(YDCreature* m) {
    return m->QueryFlag(kWalkFlying);
}

// The minion that joined last (a hero or a recruit joins at the end).
inline YDCreature* NewestMinion(CGroup* g) {
    const std::vector<YDCreature*> minions = SCardWorld::Minions(g);
    return minions.empty() ? nullptr : minions.back();
}

inline std::string RecruitTileFrom(YDCreature* m, const std::string& base) {
    std::string name = base;
    m->RaiseEventWithText(ALTER_RECRUIT_TILE, &name);
    return name;
}

// A scenario's cast of its card on the square (x, y).
inline std::function<CSpell*(SCardWorld& w, int id)> CastOnSquareAt(int x, int y) {
    return [x, y](SCardWorld& w, int id) { return w.OnSquare(id, {x, y}); };
}

// The one minion of the group on the square (x, y), as a summoning stands it up; null, failing, without
// a group there.
inline YDCreature* LoneMinionAt(SCardWorld& w, int x, int y) {
    CGroup* g = w.world.Square(x, y)->GetGroup();
    if (g == nullptr) {
        ADD_FAILURE() << "no group on <" << x << ", " << y << ">";
        return nullptr;
    }
    EXPECT_EQ(g->GetSize(), 1);
    return g->GetFirstMinion();
}

// One card's scenario: how it is cast on a fresh world, and what must hold after.
struct SCardScenario {
    const char* card;
    std::function<CSpell*(SCardWorld& w, int id)> cast;
    std::function<void(SCardWorld& w, CSpell* card)> check;
};

// Each scenario on a world of its own; a cast that makes no spell fails that scenario only.
inline void PlayCardScenarios(std::span<const SCardScenario> scenarios) {
    for (const SCardScenario& s : scenarios) {
        SCOPED_TRACE(s.card);
        SCardWorld w;
        CSpell* card = s.cast(w, CardId(s.card));
        if (card == nullptr) {
            ADD_FAILURE() << "the cast made no spell";
            continue;
        }
        s.check(w, card);
    }
}
