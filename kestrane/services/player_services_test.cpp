/*
 * Checks the player services against a test world, or against a test kernel whose hand and deck
 * are given card by card. Tests of what a function returns compare it directly. Tests of what it
 * causes read the calls, values and texts that the headless presenter records, so they clear that
 * record once the setup is done. The card list tests replace the kernel's card holder, because the
 * functions under test reach the cards through the kernel. Cases with many codes run as tables
 * whose rows print the code when they fail.
 */
#include "kestrane/services/player_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_kernel.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"
#include "pombrel/pttext/stringlist.h"

namespace {

TEST(PlayerServices, ChoiceCodesFromEitherClient) {
    // The flag tests are relative to the local player, so the whole table runs once with red local
    // and once with blue. A function that took red for local would pass only one round.
    for (bool red : {true, false}) {
        CTestWorld world(red);
        IKSKernel& kernel = world.Kernel();
        CPlayer* local = kernel.GetLocalPlayer();
        CPlayer* remote = kernel.GetRemotePlayer();
        EXPECT_EQ(PlayerIndexOf(world.Blue()), 1);
        EXPECT_EQ(GetOpponent(world.Red()), world.Blue());
        EXPECT_EQ(GetOpponent(world.Neutral()), world.Neutral());
        EXPECT_EQ(PlayerByFlag(kernel, kChooseNeutral), world.Neutral());
        EXPECT_EQ(PlayerByFlag(kernel, kChooseEdge), kernel.GetPlayerByEdge(true));
        EXPECT_EQ(PlayerByFlag(kernel, kChooseNoEdge), kernel.GetPlayerByEdge(false));
        EXPECT_EQ(PlayerByFlagRelative(kChooseControllerOpponent, world.Red()), world.Blue());
        EXPECT_EQ(PlayerByFlagRelative(kChooseController, world.Blue()), world.Blue());

        struct Case {
            int flags;
            CPlayer* player;
            bool relation, side;
        };
        // The two columns part where flags combine or the neutral player is tested. Flag 2 on the
        // neutral player fails as a relation, since neutral is not the opponent, but passes as a
        // side, since neutral is not local. Flags 6 on the local player fail both: the relation
        // allows opponent or neutral, and the side reads only the lowest bit, 2, which means not
        // local. Flags 0 match nobody.
        const Case cases[] = {{1, local, true, true},           {1, remote, false, false},
                              {2, remote, true, true},          {2, world.Neutral(), false, true},
                              {4, world.Neutral(), true, true}, {6, local, false, false},
                              {0, local, false, false}};
        for (const Case& c : cases) {
            EXPECT_EQ(PlayerMatchesRelation(c.flags, c.player), c.relation) << c.flags << " red " << red;
            EXPECT_EQ(PlayerMatchesSide(c.flags, c.player), c.side) << c.flags << " red " << red;
        }
    }
}

TEST(PlayerServices, ChoiceMatchesAsATable) {
    CTestWorld world;
    CPlayer* red = world.Red();
    CPlayer* blue = world.Blue();
    CPlayer* neutral = world.Neutral();
    struct Case {
        int code;
        bool same, other, neutral;
    };
    // Red is always the reference, and the columns are the answers for red, blue and neutral as
    // the tested player. Code 5 has no meaning among the match codes and must match nobody,
    // although 1 and 4 each match someone.
    const Case cases[] = {{1, true, false, false}, {2, false, true, false}, {3, true, true, false},
                          {4, false, false, true}, {6, false, true, true},  {7, true, true, true},
                          {5, false, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerMatchesChoice(c.code, red, red), c.same) << c.code;
        EXPECT_EQ(PlayerMatchesChoice(c.code, red, blue), c.other) << c.code;
        EXPECT_EQ(PlayerMatchesChoice(c.code, red, neutral), c.neutral) << c.code;
    }
}

TEST(PlayerServices, AnUnknownCodeIsReported) {
    CTestWorld world;
    const CInternalErrorCounter errors;
    // 8 lies between the valid codes 4 and 16 but is none of them, so it must give null and
    // exactly one reported error.
    EXPECT_EQ(PlayerByFlag(world.Kernel(), 8), nullptr);
    EXPECT_EQ(errors.Count(), 1);
}

TEST(PlayerServices, APauseRestartsOnlyATimerThatRan) {
    CTestWorld world;
    // Without a battle bar the presenter sets no timer: the pause leaves it stopped.
    StartBattleTimer(world.Game());
    // Drops whatever the setup recorded, so the counts below belong to the pauses alone.
    world.Presenter().ClearCalls();
    {
        // The inner block ends the pause: its destructor runs at the closing brace, before the
        // next count is read. The stop is passed to the presenter even though no timer runs.
        SBattleTimerPause pause(world.Game());
        EXPECT_EQ(world.Presenter().Count("StopBattleTimer"), 1);
    }
    EXPECT_EQ(world.Presenter().Count("StartBattleTimer"), 0);
    // Sets the running flag by hand, since starting the timer has no effect in this world. The
    // second pause then finds a running timer and must restart it once.
    world.Game().SetBattleTimerRunning(true);
    {
        SBattleTimerPause pause(world.Game());
        EXPECT_FALSE(world.Game().BattleTimerRunning());
    }
    EXPECT_EQ(world.Presenter().Count("StartBattleTimer"), 1);
    EXPECT_TRUE(IsNoBattle(world.Kernel()));
    EXPECT_EQ(JoinStrings({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(JoinStrings({}, ", "), "");
}

// A kernel whose local hand and deck hold the given cards.
class CCardKernel : public CTestKernel {
public:
    CCardKernel(IKSUI* ui, std::vector<int> hand, std::vector<int> deck) : CTestKernel(ui) {
        // The replacement waits for the constructor body because the new card holder takes a
        // reference to this kernel and its game, which the base class must have built first.
        ReplaceCards(std::make_unique<CListedCards>(*this, std::move(hand), std::move(deck)));
    }

private:
    class CListedCards final : public CLocalCards {
    public:
        CListedCards(CMageDlg& kernel, std::vector<int> hand, std::vector<int> deck)
            : CLocalCards(kernel.Game(), kernel), m_hand(std::move(hand)), m_deck(std::move(deck)) {}
        void GetHandCards(std::vector<int>& ids, int n) override { Fill_(m_hand, ids, n); }
        void PeekDeck(std::vector<int>& ids, int n) override { Fill_(m_deck, ids, n); }

    private:
        // Copies at most the first n ids and replaces what the caller's vector held. With three
        // ids and n = 5 it gives three; with n of zero or less it gives none. An answer shorter
        // than n therefore means the list ran out.
        static void Fill_(const std::vector<int>& from, std::vector<int>& ids, int n) {
            ids.clear();
            for (size_t i = 0; i < from.size() && static_cast<int>(i) < n; ++i)
                ids.push_back(from[i]);
        }
        std::vector<int> m_hand;
        std::vector<int> m_deck;
    };
};

TEST(PlayerServices, CardListsTakeTheHandFirstSkipAndMarkTheirEnd) {
    CHeadlessPresenter presenter;
    CCardKernel six(&presenter, {1, 2}, {11, 12, 13, 14, 15, 16});
    // Six deck cards less a skip of five leave only 16, though three were asked for. In the next
    // call the hand comes first, so the list is 1, 2, 11, 12 and so on, and a skip of one drops
    // hand card 1.
    EXPECT_EQ(CollectCardIds(six, kCardsFromDeck, 3, 5), (std::vector<int>{16}));
    EXPECT_EQ(CollectCardIds(six, kCardsFromHand | kCardsFromDeck, 3, 1), (std::vector<int>{2, 11, 12}));
    CCardKernel five(&presenter, {1, 2}, {11, 12, 13, 14, 15});
    EXPECT_TRUE(CollectCardIds(five, kCardsFromDeck, 3, 5).empty());
    EXPECT_EQ(TopDeckCard(five), 11);
    // Three cards are asked of a hand of two, so the source runs out and the end marker must
    // appear. Two cards out of the seven in hand and deck leave some over, so the line after it
    // has none.
    const std::string line = FormatCardListLine(five, 4, kCardsFromHand, 3, 0);
    EXPECT_EQ(line.substr(0, 11), "Your hand: ");
    EXPECT_EQ(line.substr(line.size() - 14), "(End of hand).");
    EXPECT_EQ(FormatCardListLine(five, 8, kCardsFromHand | kCardsFromDeck, 2, 0).find("(End of"),
              std::string::npos);
    // 257 is 1 + 256, hand and deck together, and such a line is named after the deck. A
    // possessive other than 4 gives the opponent's form.
    EXPECT_EQ(FormatCardListLine(five, 8, 257, 2, 0).substr(0, 17), "Opponent's deck: ");
}

TEST(PlayerServices, EveryNoviceOfEveryPlayersStructuresLeaves) {
    CTestWorld world;
    EXPECT_EQ(SumOverPlayers(world.Kernel()), 0) << "no structures";
    CTestStructure* red = world.BuildStructure(0, {3, 3});
    CTestStructure* redToo = world.BuildStructure(0, {4, 8});
    CTestStructure* blue = world.BuildStructure(1, {8, 8});
    // Owner -1 puts the structure in no player's list, so the sum must pass it by. The expected
    // total is 3 from red, 0 from red's second structure and 2 from blue, which makes 5.
    CTestStructure* nobodys = world.BuildStructure(-1, {5, 5});
    red->AddNovices(3, 0, false);
    blue->AddNovices(2, 0, false);
    nobodys->AddNovices(4, 4, false); // in no player's list: stays
    // The count is read back before the call and compared with itself afterwards, so the test does
    // not depend on how many of the added novices the structure took.
    const int kept = nobodys->GetNoviceCount();
    EXPECT_EQ(SumOverPlayers(world.Kernel()), 5);
    for (CTestStructure* s : {red, redToo, blue})
        EXPECT_EQ(s->GetNoviceCount(), 0);
    EXPECT_EQ(nobodys->GetNoviceCount(), kept);
    EXPECT_EQ(SumOverPlayers(world.Kernel()), 0);
}

} // namespace

TEST(PlayerServices, AnnouncementsReachThePresenterWithTheirAudience) {
    CTestWorld world;
    CSquare* speaker = world.Square(4, 4);
    ASSERT_NE(speaker->UI(), nullptr);
    world.Presenter().ClearCalls();
    SpellAnnounce(speaker, "Follow me!", 2, 20);
    SpellAnnounceString(speaker, std::string("Ash") + " rises", 4, 8);
    SpellAnnounceString2(speaker, "Bolt", -1, 0);
    // Nothing to say, or nobody to say it: nothing shown.
    SpellAnnounce(speaker, nullptr, 2, 20);
    SpellAnnounceString(nullptr, "lost", 2, 20);
    // Each inner list is the audience and the flags of one speech, in call order. Three entries
    // for five calls show that the null text and the null speaker never reached the presenter.
    EXPECT_EQ(world.Presenter().ValuesOf("ShowSpeech"),
              (std::vector<std::vector<int>>{{2, 20}, {4, 8}, {-1, 0}}));
    EXPECT_EQ(world.Presenter().Texts(), (std::vector<std::string>{"Follow me!", "Ash rises", "Bolt"}));
}
