// The noting, local-client, deck-insertion layers on the test world.
#include "kestrane/spells/_support/note_insert_layers.h"

#include <vector>

#include <gtest/gtest.h>

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// Notes the other players' spells on the world and records what it was handed.
class CNoter final
    : public TNoteSafeEnchant<
          TCmpCaster<kMatchOpponent>,
          TInsertsCard<1, 0, kDeckOwnHouse, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TNoteSafeEnchant::TNoteSafeEnchant;
    int GetId() const override { return 9001; }
    // The spell is read, so that a spell destroyed while noted would be caught.
    void OnNoted(CSpell* spell) override {
        handed.push_back(spell);
        handedIds.push_back(spell->GetId());
    }
    std::vector<CSpell*> handed;
    std::vector<int> handedIds;
};

template <int kWhom>
class CLocalTest final : public TLocalInWhom<kWhom, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TLocalInWhom<kWhom, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>::TLocalInWhom;
    int GetId() const override { return 9002; }
};

// A spell as a player's card casts it: standing for a card, not forced, with the cast flags given.
TCountedRef<CSpell> PlayerSpell(CPlayer* owner, int castFlags, bool card = true) {
    TCountedRef<CSpell> spell(new CTestMinionSpell(owner, 77, nullptr));
    spell->SetHasCard(card);
    spell->SetForced(false);
    spell->SetCastFlags(castFlags);
    return spell;
}

TEST(NoteInsertLayers, OnlyCardsOfOtherPlayersCastByThemAreNoted) {
    CTestWorld world;
    TCountedRef<CNoter> noter(new CNoter(world.Red()));
    noter->SetGame(&world.Game());
    struct SCase {
        const char* what;
        int player;
        int castFlags;
        bool card;
        bool forced;
        bool noted;
    };
    const SCase cases[] = {
        {"an opponent's card", 1, 0, true, false, true},
        {"a spreading copy, not the first", 1, 0x20, true, false, false},
        {"the first spreading copy", 1, 0x20 | 0x40, true, false, true},
        {"a forced cast", 1, 0, true, true, false},
        {"a helper", 1, 0, false, false, false},
        {"the noter's own player's card", 0, 0, true, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        TCountedRef<CSpell> spell = PlayerSpell(world.Player(c.player), c.castFlags, c.card);
        spell->SetForced(c.forced);
        noter->handed.clear();
        noter->OnEnchant(spell.Get());
        noter->OnPostEnchant(spell.Get());
        EXPECT_EQ(noter->handed, c.noted ? std::vector<CSpell*>{spell.Get()} : std::vector<CSpell*>{});
        EXPECT_EQ(noter->GetNoted(), nullptr);
    }
}

// Of two spells enchanted before the first is carried out only the second is handed on, once; another
// spell's post-enchant changes nothing; a noted spell is held until it is handed on.
TEST(NoteInsertLayers, TheNewestNotedSpellIsHandedOnOnce) {
    CTestWorld world;
    TCountedRef<CNoter> noter(new CNoter(world.Red()));
    noter->SetGame(&world.Game());
    TCountedRef<CSpell> first = PlayerSpell(world.Blue(), 0);
    TCountedRef<CSpell> second = PlayerSpell(world.Blue(), 0);
    CSpell* secondSpell = second.Get();
    noter->OnEnchant(first.Get());
    noter->OnEnchant(second.Get());
    noter->OnPostEnchant(first.Get());
    EXPECT_TRUE(noter->handed.empty());
    EXPECT_EQ(noter->GetNoted(), secondSpell);
    second = nullptr; // the noter keeps it alive
    noter->OnPostEnchant(secondSpell);
    noter->OnPostEnchant(secondSpell);
    EXPECT_EQ(noter->handed, std::vector<CSpell*>{secondSpell});
    EXPECT_EQ(noter->handedIds, std::vector<int>{77});
}

// The local-client test by relation flags: 0 never, 1 the local player's spells, 2 the opponent's, 3 both.
TEST(NoteInsertLayers, LocalInWhomPicksTheClient) {
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        CTestWorld world(localIsRed);
        for (int player : {0, 1}) {
            SCOPED_TRACE(player);
            const bool local = (player == 0) == localIsRed;
            CPlayer* owner = world.Player(player);
            EXPECT_FALSE(TCountedRef<CLocalTest<0>>(new CLocalTest<0>(owner))->IsLocalInWhom());
            EXPECT_EQ(TCountedRef<CLocalTest<1>>(new CLocalTest<1>(owner))->IsLocalInWhom(), local);
            EXPECT_EQ(TCountedRef<CLocalTest<2>>(new CLocalTest<2>(owner))->IsLocalInWhom(), !local);
            EXPECT_TRUE(TCountedRef<CLocalTest<3>>(new CLocalTest<3>(owner))->IsLocalInWhom());
        }
    }
}

// Whom 1 puts the card on the controller's deck on the controller's client only; id 0 puts nothing.
TEST(NoteInsertLayers, InsertCardActsOnTheControllersClientOnly) {
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        CTestWorld world(localIsRed);
        TCountedRef<CNoter> noter(new CNoter(world.Red()));
        noter->SetGame(&world.Game());
        EXPECT_FALSE(noter->InsertCard(0));
        EXPECT_EQ(noter->InsertCard(12), localIsRed);
        EXPECT_EQ(PeekDeckCards(world.Kernel(), 3), localIsRed ? std::vector<int>{12} : std::vector<int>{});
    }
}

} // namespace
