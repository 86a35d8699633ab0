// The whole set in two-kernel games: every card a player can order is cast on both kernels, in step, by the
// drivers drawing from decks of the entire set; and a full game of two decks built from the set runs to its
// end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/vessary/vessary.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/selements/houses.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptwire/game_messages.h"

namespace {

std::vector<int> VessaryCards() {
    return SetCardIds({&RegisterVesAbominationSpells, &RegisterVesBodySpells, &RegisterVesDeathSpells,
                       &RegisterVesDespairSpells, &RegisterVesHopeSpells, &RegisterVesJusticeSpells,
                       &RegisterVesLifeSpells, &RegisterVesMakingSpells, &RegisterVesMindSpells,
                       &RegisterVesNatureSpells, &RegisterVesUnmakingSpells, &RegisterVesWarSpells});
}

TEST(VessarySetLockstep, EveryCardOfTheSetIsCastInStep) {
    const std::vector<int> cards = VessaryCards();
    ASSERT_EQ(cards.size(), 60u);
    ExpectEveryCardCastInStep(cards, 40);
}

// The cards a kernel holds in its deck and hand.
std::vector<int> DeckAndHand(CMageDlg& kernel) {
    std::vector<int> ids;
    for (int position = 0; position < kernel.GetDeck().GetSize(); ++position)
        ids.push_back(kernel.GetDeck().Peek(position).cardId);
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (const CSpell* card = kernel.GetHand().GetAt(slot))
            ids.push_back(card->GetId());
    return ids;
}

// Each player's deck built from a collection of three of every card of the set, as the program builds one
// for a player who picks a house; the drivers march on the other keep. The game runs in step until a keep
// falls and both sides hold results that answer each other.
TEST(VessarySetLockstep, AGameOfTwoBuiltDecksRunsToItsEnd) {
    struct SCase {
        uint32_t seed;
        int redHouse, blueHouse;
    };
    const SCase cases[] = {
        {9, kHouseMind, kHouseNature}, {5, kHouseJustice, kHouseMaking}, {11, kHouseLife, kHouseDeath}};
    const std::vector<int> cards = VessaryCards();
    RegisterLockstepCards();
    for (const SCase& c : cases) {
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
        const int played = game.Play(limit);
        ASSERT_EQ(played, static_cast<int>(game.Turns().size())) << game.DigestDifference();
        ASSERT_TRUE(game.Over()) << "no keep fell in " << limit << " turns";
        const int red = game.RedKernel().GetGameResult();
        const int blue = game.BlueKernel().GetGameResult();
        EXPECT_EQ(game.RedKernel().GetOpponentResult(), blue);
        EXPECT_EQ(game.BlueKernel().GetOpponentResult(), red);
        EXPECT_TRUE((red == kMsgVictory && blue == kMsgDefeat) ||
                    (red == kMsgDefeat && blue == kMsgVictory) || (red == kMsgDraw && blue == kMsgDraw))
            << red << " against " << blue;
        int casts = 0;
        for (COrdersDriver* driver : {&game.RedDriver(), &game.BlueDriver()})
            for (const auto& [id, count] : driver->CastsByCard()) {
                EXPECT_EQ(set.count(id), 1u) << "cast from outside the set: " << id;
                casts += count;
            }
        EXPECT_GT(casts, played / 2) << "the drivers hardly played";
        EXPECT_EQ(game.RedKernel().CountBadOrders() + game.BlueKernel().CountBadOrders(), 0);
        EXPECT_EQ(game.RedKernel().Game().Random().GetRollCount(),
                  game.BlueKernel().Game().Random().GetRollCount())
            << "draws from the game's generator";
        for (const auto& box : presenter.Boxes())
            ADD_FAILURE() << "a box: " << box.caption << ": " << box.text;
    }
}

} // namespace
