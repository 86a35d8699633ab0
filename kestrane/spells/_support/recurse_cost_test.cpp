// Recursive and expanse costs: the copy in the controller's hand, its tokens and raised cost, the casts
// that make none, and what the pop-up and the Mirage see.
#include "kestrane/spells/_support/recurse_cost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/graphics/spell_help_text.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

namespace {

constexpr int kExpanseProbeId = 9876;
constexpr int kRecurseProbeId = 9877;
constexpr int kFreeExpanseProbeId = 9878;

// The id is a template argument so that one class can serve two registered cards, one with a cost
// and one without.
template <int kId>
class TExpanseProbe final
    : public TExpanseCost<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TExpanseCost<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>::TExpanseCost;
    // The tests look cards up in the hand by GetId, so it has to match the id the creator is
    // registered under.
    int GetId() const override { return kId; }
};

// Uses the recursive layer directly, so it keeps CountsAsInPlay true and is not made Mirage-proof,
// the two points in which TExpanseCost differs.
class SRecurseProbe final
    : public TRecurseCost<1, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TRecurseCost::TRecurseCost;
    int GetId() const override { return kRecurseProbeId; }
};

// Gives one amount for each of the six single-bit kinds from 1 to 32, so index i belongs to kind 1
// << i. Comparing whole lists also catches a change in the wrong kind.
std::vector<int> ManaAmountsOf(const CSpellCost& cost) {
    std::vector<int> out;
    for (int bit = 1; bit <= 32; bit <<= 1)
        out.push_back(cost.GetRawCost(bit));
    return out;
}

// Gives -1 for a null spell or one without tokens, a value that no real count in these tests can
// match.
int TokensOf(CSpell* spell) {
    auto* tokens = dynamic_cast<IHasTokens*>(spell);
    return tokens ? tokens->GetTokens() : -1;
}

// The local player's hand, with the probes registered and priced as the card data gives them: 2 and 1 in
// the two kinds of the house Body, the free probe nothing.
class RecurseCostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recurse asks for its copy by spell id, so the probes need registered creators before any
        // of them is activated.
        RegisterSpellCreator(kExpanseProbeId, [](CPlayer* owner) -> CSpell* {
            return new TExpanseProbe<kExpanseProbeId>(owner);
        });
        RegisterSpellCreator(kFreeExpanseProbeId, [](CPlayer* owner) -> CSpell* {
            return new TExpanseProbe<kFreeExpanseProbeId>(owner);
        });
        RegisterSpellCreator(kRecurseProbeId,
                             [](CPlayer* owner) -> CSpell* { return new SRecurseProbe(owner); });
        m_world.DefineCard(kExpanseProbeId, "Expanse Probe");
        m_world.DefineCard(kFreeExpanseProbeId, "Free Expanse Probe");
        m_world.DefineCard(kRecurseProbeId, "Recurse Probe");
        // Builds the expected cost separately from the card data, and its text is later compared
        // with the table to show that raising a copy's cost left the table alone.
        CSpellCost printed;
        printed.SetForHouse(kHouseBody, 2, 1, 0);
        m_printedText.clear();
        printed.TextForm(m_printedText, true, 0);
        ASSERT_TRUE(GetCardManager().ReadSpellCostLine(std::to_string(kExpanseProbeId) + ":2:1:6:0"));
        ASSERT_TRUE(GetCardManager().ReadSpellCostLine(std::to_string(kRecurseProbeId) + ":2:1:6:0"));
        // Both amounts are zero, so this card has no first costed kind to raise.
        ASSERT_TRUE(GetCardManager().ReadSpellCostLine(std::to_string(kFreeExpanseProbeId) + ":0:0:6:0"));
        m_local = m_world.Kernel().GetLocalPlayer();
    }

    // The first card of that id in the local hand other than the one given.
    CSpell* OtherInHand(int id, const CSpell* besides) {
        // Slots can be empty, so each is tested for null before its id is read.
        for (int slot = 0; slot < CHand::kSize; ++slot)
            if (CSpell* card = m_world.Kernel().GetHand().GetAt(slot);
                card && card != besides && card->GetId() == id)
                return card;
        return nullptr;
    }
    int CountInHand(int id) {
        int n = 0;
        for (int slot = 0; slot < CHand::kSize; ++slot)
            if (CSpell* card = m_world.Kernel().GetHand().GetAt(slot); card && card->GetId() == id)
                ++n;
        return n;
    }

    // Members are built in this order and destroyed in reverse, so the registry scope is open
    // before the world exists and still open while the world is torn down.
    SSpellRegistryScope m_registry;
    CTestWorld m_world;
    CPlayer* m_local = nullptr;
    std::string m_printedText;
};

TEST_F(RecurseCostTest, OnlyACastFromTheHandPutsACopyIntoTheHand) {
    // The rows follow CastFlagsRecurse. 7 contains bit 1 and is refused; 0x20 alone is refused,
    // but 0x60 is 0x20 with 0x40 and passes.
    struct SCase {
        const char* what;
        int flags;
        int copies;
    };
    const SCase cases[] = {
        {"played from the hand", 0, 1},         {"cast by another spell", 7, 0},
        {"a forced bit alone", 1, 0},           {"bit 0x100", 0x100, 0},
        {"a later member of a group", 0x20, 0}, {"the first member of a group", 0x60, 1},
    };
    for (const SCase& c : cases) {
        // Copies from an earlier row would otherwise be counted in the next one.
        m_world.Kernel().GetHand().Clear();
        // The spell is created outside the hand, so whatever CountInHand finds is a copy.
        TCountedRef<CSpell> cast(CreateSpellById(kExpanseProbeId, m_local));
        ApplyCardCost(cast.Get(), 0);
        cast->SetCastFlags(c.flags);
        // Activated directly, without a cast, so the flags set above are the ones CanRecurse
        // reads.
        cast->Activate();
        EXPECT_EQ(CountInHand(kExpanseProbeId), c.copies) << c.what;
        EXPECT_EQ(TokensOf(cast.Get()), 1) << c.what << ": the cast spell keeps its tokens";
    }
}

// Each generation holds one more token and costs one more of its first costed kind only; the
// card data keeps the printed cost, and the cost the cast order reads is the raised one.
TEST_F(RecurseCostTest, EachCopyHoldsOneMoreTokenAndCostsOneMore) {
    CSpell* first = m_world.Kernel().AddCardToHand(m_local, kExpanseProbeId, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TokensOf(first), 1);
    const std::vector<int> printed = ManaAmountsOf(first->GetCost());
    // The printed amounts 2 and 1 make 3.
    ASSERT_EQ(first->GetCost().GetTotal(), 3);
    const ManaType kind = first->GetCost().GetFirstManaType();

    first->SetCastFlags(0);
    first->Activate();
    // The first card is still in the hand under the same id, so it must be excluded to find the
    // copy.
    CSpell* second = OtherInHand(kExpanseProbeId, first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TokensOf(second), 2);
    std::vector<int> raised = printed;
    // bit runs along with the index, so the one entry that grows is that of the first costed kind.
    // The total goes from 3 to 4.
    for (size_t i = 0, bit = 1; i < raised.size(); ++i, bit <<= 1)
        if (static_cast<ManaType>(bit) == kind)
            raised[i] += 1;
    EXPECT_EQ(ManaAmountsOf(second->GetCost()), raised);
    // The base cost must rise too, or the order would carry the printed cost for a copy with two
    // tokens.
    EXPECT_EQ(ManaAmountsOf(second->GetBaseCost()), raised) << "what the cast order carries";

    // OtherInHand leaves out one card only, so with the first card still there the search for the
    // third could return it.
    m_world.Kernel().GetHand().Remove(first);
    second->SetCastFlags(0);
    // The third copy starts at the printed cost with one token. SetTokens(2 + 1) gives a delta of
    // 2, so its total is 3 + 2 = 5, one more than the second's 4.
    second->Activate();
    CSpell* third = OtherInHand(kExpanseProbeId, second);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(TokensOf(third), 3);
    EXPECT_EQ(TokensOf(second), 2) << "the cast copy keeps its tokens";
    for (size_t i = 0, bit = 1; i < raised.size(); ++i, bit <<= 1)
        if (static_cast<ManaType>(bit) == kind)
            raised[i] += 1;
    EXPECT_EQ(ManaAmountsOf(third->GetCost()), raised);

    std::string table;
    CSpellCost(GetCardManager().GetSpellCost(kExpanseProbeId)).TextForm(table, true, 0);
    EXPECT_EQ(table, m_printedText) << "the card data's cost never changes";
}

TEST_F(RecurseCostTest, AnEmptyCostStaysEmptyWhileTheTokensCount) {
    CSpell* first = m_world.Kernel().AddCardToHand(m_local, kFreeExpanseProbeId, 0);
    ASSERT_NE(first, nullptr);
    first->Activate();
    CSpell* second = OtherInHand(kFreeExpanseProbeId, first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TokensOf(second), 2);
    // SetTokens still passes a delta of 1, but the first mana kind of an empty cost is kNoMana, so
    // no amount changes while the quantity becomes 2.
    EXPECT_EQ(second->GetCost().GetTotal(), 0);
    EXPECT_EQ(second->GetCost().GetFirstManaType(), kNoMana);
}

// The opponent's spell on this client: no hand of that player is kept here, so nothing changes.
TEST_F(RecurseCostTest, TheOpponentsClientChangesNoHandAndNoHandBar) {
    // Picks whichever player is not local, so the test does not depend on which side the kernel
    // takes as its own.
    CPlayer* opponent = m_local == m_world.Red() ? m_world.Blue() : m_world.Red();
    TCountedRef<CSpell> cast(CreateSpellById(kExpanseProbeId, opponent));
    m_world.Presenter().ClearCalls();
    // Flags of 0 let CanRecurse pass, so an unchanged hand comes from AddCardToHand giving no
    // copy, and not from the flags.
    cast->SetCastFlags(0);
    cast->Activate();
    EXPECT_EQ(CountInHand(kExpanseProbeId), 0);
    // Without a copy Recurse returns before it reaches the hand bar.
    EXPECT_EQ(m_world.Presenter().Count("RemoveFromHandBar"), 0);
    EXPECT_EQ(m_world.Presenter().Count("RefreshWholeHand"), 0);
    EXPECT_EQ(TokensOf(cast.Get()), 1);
}

TEST_F(RecurseCostTest, TheCopysTileIsPublishedAgainWithItsRaisedCost) {
    CSpell* first = m_world.Kernel().AddCardToHand(m_local, kExpanseProbeId, 0);
    ASSERT_NE(first, nullptr);
    // Adding the first card may have touched the hand bar; the count should cover the activation
    // alone.
    m_world.Presenter().ClearCalls();
    first->Activate();
    // Recurse calls it once, for the copy, after SetTokens has raised the cost.
    EXPECT_EQ(m_world.Presenter().Count("RemoveFromHandBar"), 1);
}

// The pop-up shows "Tokens" for a recursive card, in the hand too, and never for an expanse card; the Mirage
// never picks an expanse card.
TEST_F(RecurseCostTest, PopUpAndMirageSeeOnlyWhatTheirKindAllows) {
    CSpell* expanse = m_world.Kernel().AddCardToHand(m_local, kExpanseProbeId, 0);
    CSpell* recursive = m_world.Kernel().AddCardToHand(m_local, kRecurseProbeId, 0);
    ASSERT_NE(expanse, nullptr);
    ASSERT_NE(recursive, nullptr);
    int count = 0;
    // The label and the count come from the shared layer, so an expanse card answers like a
    // recursive one here; the difference appears in the pop-up line below.
    EXPECT_EQ(expanse->GetQuantityLabel(count), "Tokens");
    EXPECT_EQ(count, 1);
    for (int mode : {0, 1, 2}) {
        EXPECT_EQ(SpellQuantityLine(expanse, mode), "") << mode;
        EXPECT_EQ(SpellQuantityLine(recursive, mode), "Tokens: 1") << mode;
    }
    EXPECT_TRUE(expanse->IsMirageProof());
    // The candidate test must turn down the expanse card, whose constructor sets the Mirage flag,
    // and accept the recursive one, which is otherwise built on the same chain.
    EXPECT_FALSE(SPauliCandidate()(expanse));
    EXPECT_TRUE(SPauliCandidate()(recursive));
}

} // namespace
