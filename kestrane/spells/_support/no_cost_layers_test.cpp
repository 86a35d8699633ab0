// A spell in play that makes chosen spells of its controller free, on the controller's own client only.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/no_cost_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"

namespace {

// Card 412 is free, shown in the Making house (bit 4); every other card keeps its cost.
class CFreesOne final
    : public TCloneAs<
          CFreesOne,
          THelper<4942, 0,
                  TNoCost<kChooseController, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>> {
public:
    using TCloneAs::TCloneAs;
    // The answer is a house bit, not a house number: TNoCost turns 4 into kHouseMaking through
    // MaskToHouse, while 0 makes AlterCost return before it clears the cost record.
    int GetFreeHouse(CSpell* spell) override { return spell->GetId() == 412 ? 4 : 0; }
};

// The two cards differ only in their id, so any difference in price comes from GetFreeHouse.
struct SPricedCards {
    TCountedRef<CSpell> free, paid;
    explicit SPricedCards(CPlayer* owner)
        : free(new CTestSquareSpell(owner, 412, nullptr)), paid(new CTestSquareSpell(owner, 413, nullptr)) {
        CSpellCost cost;
        // The amounts 2, 1 and 0 make up the total of 3 that the test expects for an unaltered
        // card.
        cost.SetForHouse(kHouseBody, 2, 1, 0);
        for (CSpell* card : {free.Get(), paid.Get()}) {
            card->SetCost(cost);
            card->SetState(kSpellInHand);
        }
    }
};

TEST(NoCostLayers, TheChosenCardIsFreeOnlyOnItsOwnersClientWhileTheSpellLasts) {
    // The cards and the spell belong to Red in both cases; only the side that the local client
    // plays changes.
    struct SCase {
        const char* name;
        bool localIsRed;
        bool free;
    } cases[] = {{"the owner's client", true, true}, {"the opponent's client", false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Scope and world are made anew for each case, so no spell in play carries over to the
        // next.
        SGameSpellsScope spells;
        CTestWorld world(c.localIsRed);
        SPricedCards cards(world.Red());
        CGroup* g = world.PlaceRecruits(0, {5, 5}, 1);
        TCountedRef<CSpell> hero(
            CastSpellOnMinion(new CFreesOne(world.Red()), g->GetFirstMinion(), nullptr, 0));
        ASSERT_TRUE(hero);
        EXPECT_EQ(cards.free->GetCurrentCost().GetTotal(), c.free ? 0 : 3);
        EXPECT_EQ(cards.free->GetCurrentCost().GetHouse(), c.free ? kHouseMaking : kHouseBody);
        EXPECT_EQ(cards.paid->GetCurrentCost().GetTotal(), 3);
        hero->Dispel();
        // No cost is set again after the dispel: the card's own record still holds the 3, so the
        // free price was only laid over it.
        EXPECT_EQ(cards.free->GetCurrentCost().GetTotal(), 3);
        EXPECT_EQ(cards.free->GetCurrentCost().GetHouse(), kHouseBody);
    }
}

} // namespace
