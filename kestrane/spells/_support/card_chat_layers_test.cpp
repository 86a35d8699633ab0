// The card-revealing layers on spells made for the test: which of the local cards a line lists, where it
// goes, and which client sends it.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/card_chat_layers.h"
#include "kestrane/spells/_support/card_identity.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// Both lines from one spell: two cards after the first one, hand then deck, and up to three hand cards.
class STestLines final
    : public TChatsLocalCards<
          2, 1, kCardsFromHand | kCardsFromDeck,
          TChatsRemoteCards<3, 0, kCardsFromHand, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>> {
public:
    using TChatsLocalCards::TChatsLocalCards;
    KS_CARD_IDENTITY(953, "Test Lines")
};

template <int kSide>
class STestReveal final : public TChatRemoteCards<2, 0, kCardsFromDeck, kSide,
                                                  ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TChatRemoteCards<2, 0, kCardsFromDeck, kSide,
                           ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>::TChatRemoteCards;
    KS_CARD_IDENTITY(954 + kSide, "Test Reveal")
};

template <int kId> CSpell* MakeListedCard(CPlayer* owner) {
    return new CTestMinionSpell(owner, kId, nullptr);
}

class CardChatLayers : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSpellCreator(STestLines::kId, CreateSpellOf<STestLines>);
        RegisterSpellCreator(STestReveal<1>::kId, CreateSpellOf<STestReveal<1>>);
        RegisterSpellCreator(STestReveal<2>::kId, CreateSpellOf<STestReveal<2>>);
        for (auto [id, make] : {std::pair{9101, &MakeListedCard<9101>},
                                {9102, &MakeListedCard<9102>},
                                {9103, &MakeListedCard<9103>},
                                {9104, &MakeListedCard<9104>},
                                {9105, &MakeListedCard<9105>}})
            RegisterSpellCreator(id, make);
        const char* names[] = {"Ant", "Bee", "Cat", "Dog", "Eel"};
        for (int i = 0; i < 5; ++i)
            w.DefineCard(9101 + i, names[i]);
        // Hand: Ant, Bee; deck from the top: Cat, Dog, Eel.
        for (int i = 0; i < 2; ++i)
            ASSERT_NE(w.Kernel().AddCardToHand(w.Kernel().GetLocalPlayer(), 9101 + i, 0), nullptr);
        for (int i = 2; i < 5; ++i)
            w.Kernel().InsertCardInDeck(9101 + i, 0, i - 2);
        w.Presenter().ClearCalls();
    }
    std::vector<std::vector<int>> Routes() { return w.Presenter().ValuesOf("ShowSpeech"); }

    SGameSpellsScope spells;
    SSpellRegistryScope registry;
    CTestWorld w;
};

TEST_F(CardChatLayers, LocalLinesStayHereAndRemoteLinesAreOnlySent) {
    TCountedRef<CSpell> spell(CreateSpellById(STestLines::kId, w.Red()));
    auto* lines = dynamic_cast<STestLines*>(spell.Get());
    ASSERT_NE(lines, nullptr);
    lines->SetGame(&w.Game());
    lines->ChatLocalCards(0);
    lines->ChatLocalCards(2); // the extra offset adds to the layer's own
    lines->ChatRemoteCards(0);
    lines->ChatRemoteCards(1);
    EXPECT_EQ(Routes(), (std::vector<std::vector<int>>{{-1, 4}, {-1, 4}, {4, 8}, {4, 8}}));
    EXPECT_EQ(w.Presenter().Texts(), (std::vector<std::string>{"Your deck: Bee, Cat.", "Your deck: Dog, Eel.",
                                                               "Opponent's hand: Ant, Bee, (End of hand).",
                                                               "Opponent's hand: Bee, (End of hand)."}));
}

// The revealing card works only in the client whose player matches the side: side 2 is every client but the
// caster's.
TEST_F(CardChatLayers, TheRevealingCardSpeaksInTheClientOfItsSide) {
    struct SCase {
        int id;
        int caster; // the local player is red (0)
        bool speaks;
    } cases[] = {{STestReveal<2>::kId, 1, true},
                 {STestReveal<2>::kId, 0, false},
                 {STestReveal<1>::kId, 0, true},
                 {STestReveal<1>::kId, 1, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id * 10 + c.caster);
        w.Presenter().ClearCalls();
        const size_t before = w.Presenter().Texts().size();
        ASSERT_NE(CastSpell(CreateSpellById(c.id, w.Player(c.caster)), nullptr, 0), nullptr);
        if (!c.speaks) {
            EXPECT_TRUE(Routes().empty());
            continue;
        }
        EXPECT_EQ(Routes(), (std::vector<std::vector<int>>{{4, 8}}));
        ASSERT_EQ(w.Presenter().Texts().size(), before + 1);
        EXPECT_EQ(w.Presenter().Texts().back(), "Opponent's deck: Cat, Dog.");
    }
}

} // namespace
