// One seeded two-kernel game of a card-set deck: both kernels must agree after every turn, the drivers must
// actually cast, and no order may be refused. Each card file's lockstep test plays its decks through it; each
// set's lockstep test plays decks of the whole set until every card was cast.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scoll/card_collection.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptwire/game_messages.h"

struct SDeckGame {
    const char* deck;
    std::vector<int> cards;
    uint32_t seed;
};

// Call RegisterLockstepCards() once before the first game.
inline void ExpectDeckGameInStep(const SDeckGame& c, int turns = 10) {
    SCOPED_TRACE(std::string(c.deck) + " seed " + std::to_string(c.seed));
    SGameSpellsScope spells;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(c.seed, 10, c.cards);
    std::string error;
    ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
    EXPECT_EQ(game.Play(turns), turns) << game.DigestDifference();
    int casts = 0;
    for (const SLockstepTurn& t : game.Turns())
        casts += t.casts;
    EXPECT_GE(casts, turns) << "the drivers hardly played";
    EXPECT_EQ(game.RedKernel().Turn().CountBadOrders() + game.BlueKernel().Turn().CountBadOrders(), 0);
}

// Games of seeds 1..seeds, each side's deck of the whole set, each game in step for its turns (or over) with
// no order refused; every card must be cast in one of them. Each game draws a small part of its deck, so the
// seeds must be enough for every card to come up.
inline void ExpectEveryCardCastInStep(const std::vector<int>& cards, uint32_t seeds, int turns = 30) {
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    std::map<int, int> casts;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(seed, 10, cards);
        std::string error;
        ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
        const int played = game.Play(turns);
        ASSERT_TRUE(played == turns || game.Over()) << game.DigestDifference();
        EXPECT_EQ(game.RedKernel().Turn().CountBadOrders() + game.BlueKernel().Turn().CountBadOrders(), 0);
        EXPECT_EQ(game.RedKernel().Game().Random().GetRollCount(),
                  game.BlueKernel().Game().Random().GetRollCount())
            << "draws from the game's generator";
        for (COrdersDriver* driver : {&game.RedDriver(), &game.BlueDriver()})
            for (const auto& [id, count] : driver->CastsByCard())
                casts[id] += count;
    }
    std::string never;
    for (int id : cards)
        if (casts[id] == 0)
            never += " " + std::to_string(id);
    EXPECT_EQ(never, "") << "cards the drivers never cast";
}

// Games of the given seeds, each side's deck of these cards, with the card data there before the hands are
// dealt, as in a game (a card whose effect counts its cost reads it from the hand on the caster's side and
// from the order on the other); each in step for its turns (or over), no order refused, the same draws on
// both kernels, and every card cast in one of them.
inline void ExpectSeededGamesCastInStep(const std::vector<int>& cards, std::initializer_list<uint32_t> seeds,
                                        int turns) {
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    std::map<int, int> casts;
    for (const uint32_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CTestWorld data;
        std::string error;
        ASSERT_TRUE(data.LoadCardSetData(&error)) << error;
        CLockstepGame game(seed, 10, cards);
        const int played = game.Play(turns);
        ASSERT_TRUE(played == turns || game.Over()) << game.DigestDifference();
        EXPECT_EQ(game.RedKernel().Turn().CountBadOrders() + game.BlueKernel().Turn().CountBadOrders(), 0);
        EXPECT_EQ(game.RedKernel().Game().Random().GetRollCount(),
                  game.BlueKernel().Game().Random().GetRollCount());
        for (COrdersDriver* driver : {&game.RedDriver(), &game.BlueDriver()})
            for (const auto& [id, count] : driver->CastsByCard())
                casts[id] += count;
    }
    for (const int id : cards)
        EXPECT_GT(casts[id], 0) << "never cast: " << id;
}

// The cards a kernel holds in its deck and hand.
inline std::vector<int> DeckAndHand(CMageDlg& kernel) {
    std::vector<int> ids;
    for (int position = 0; position < kernel.Cards().Deck().GetSize(); ++position)
        ids.push_back(kernel.Cards().Deck().Peek(position).cardId);
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (const CSpell* card = kernel.Cards().Hand().GetAt(slot))
            ids.push_back(card->GetId());
    return ids;
}

// One game of a set's cards: its seed and the house each player builds a deck for.
struct SBuiltDeckGame {
    uint32_t seed;
    int redHouse, blueHouse;
};

// Each player's deck built from a collection of three of every card of the set, as the program builds one
// for a player who picks a house; the drivers march on the other keep. The game runs in step until a keep
// falls and both sides hold results that answer each other.
inline void ExpectBuiltDeckGamesRunToTheirEnd(const std::vector<int>& cards,
                                              std::span<const SBuiltDeckGame> games) {
    RegisterLockstepCards();
    for (const SBuiltDeckGame& c : games) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(c.seed, 6, cards);
        std::string error;
        ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
        const uint32_t bits = GetLocalNinjaManager().GetBits();
        GetLocalNinjaManager().SetOptions(kAllCardSetsMask);
        CCardCollection pool('O');
        for (int id : cards)
            pool.SetQuantity(id, 3);
        const bool dealt = game.DealBuiltDecks(pool, c.redHouse, c.blueHouse);
        GetLocalNinjaManager().SetOptions(bits);
        ASSERT_TRUE(dealt);
        const std::set<int> set(cards.begin(), cards.end());
        for (CMageDlg* kernel : {&game.RedKernel(), &game.BlueKernel()}) {
            const std::vector<int> held = DeckAndHand(*kernel);
            EXPECT_GE(held.size(), 30u);
            for (int id : held)
                EXPECT_EQ(set.count(id), 1u) << "a card from outside the set: " << id;
        }
        game.SetAttacking(true);
        const int limit = 400;
        // A card of the set may bring others into its player's deck or hand (Inspiration's original card of
        // any set): those may be cast, never one the deal brought.
        std::set<int> broughtIn;
        int played = 0;
        while (played < limit && !game.Over() && game.PlayTurn().InStep()) {
            ++played;
            for (CMageDlg* kernel : {&game.RedKernel(), &game.BlueKernel()})
                for (int id : DeckAndHand(*kernel))
                    if (set.count(id) == 0)
                        broughtIn.insert(id);
        }
        ASSERT_EQ(played, static_cast<int>(game.Turns().size())) << game.DigestDifference();
        ASSERT_TRUE(game.Over()) << "no keep fell in " << limit << " turns";
        const int red = game.RedKernel().Turn().GetGameResult();
        const int blue = game.BlueKernel().Turn().GetGameResult();
        EXPECT_EQ(game.RedKernel().Turn().GetOpponentResult(), blue);
        EXPECT_EQ(game.BlueKernel().Turn().GetOpponentResult(), red);
        EXPECT_TRUE((red == kMsgVictory && blue == kMsgDefeat) ||
                    (red == kMsgDefeat && blue == kMsgVictory) || (red == kMsgDraw && blue == kMsgDraw))
            << red << " against " << blue;
        int casts = 0;
        for (COrdersDriver* driver : {&game.RedDriver(), &game.BlueDriver()})
            for (const auto& [id, count] : driver->CastsByCard()) {
                EXPECT_EQ(set.count(id) + broughtIn.count(id), 1u) << "cast from outside the set: " << id;
                casts += count;
            }
        EXPECT_GT(casts, played / 2) << "the drivers hardly played";
        EXPECT_EQ(game.RedKernel().Turn().CountBadOrders() + game.BlueKernel().Turn().CountBadOrders(), 0);
        EXPECT_EQ(game.RedKernel().Game().Random().GetRollCount(),
                  game.BlueKernel().Game().Random().GetRollCount())
            << "draws from the game's generator";
        for (const auto& box : presenter.Boxes())
            ADD_FAILURE() << "a box: " << box.caption << ": " << box.text;
    }
}
