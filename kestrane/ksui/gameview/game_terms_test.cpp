#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/gameview/game_view.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

// What the terms dialog was shown, and what it did while it ran.
struct SShownTerms {
    std::string challenger;
    std::string realm;
    int mapKind = 0;
    double mineRating = -1, theirRating = -1;
    plat::Window* parent = nullptr;
    bool inPonderSlot = false;
    std::vector<int> endedWith;
};

} // namespace

// The game menu's terms button shows the game's challenge through the program's dialog, on a copy: what the
// dialog does to the terms never reaches the document. A game without a challenge, or a program without the
// dialog, shows nothing; the screen's wait handling ends a running dialog with OK.
TEST(GameTermsTest, TheMenuShowsACopyOfTheGamesTermsOnlyWhenTheGameHasThem) {
    orbtest::EnsureTestApp();
    orbtest::DataEnv env;
    // The screen's board art is not generated here: its squawk goes to this presenter.
    plat::ScriptedPresenter boxes;
    plat::PresenterScope boxScope(boxes);
    CTestWorld world;
    CGameScreen screen(world.Kernel());

    std::vector<SShownTerms> shown;
    ChallengeTermsDialog dialog = [&](MV::SChallengeData& terms, const PT::SPlayerStats* mine,
                                      const PT::SPlayerStats* theirs, plat::Window* parent, SPonderRun& run) {
        SShownTerms seen;
        seen.challenger = terms.m_sl;
        seen.realm = terms.m_realm;
        seen.mapKind = terms.m_mapKind;
        seen.mineRating = mine ? mine->rating : -1;
        seen.theirRating = theirs ? theirs->rating : -1;
        seen.parent = parent;
        seen.inPonderSlot = screen.Dialogs().Popups().Slot(EPopup::Ponder) == &run;
        run.end = [&seen](int code) { seen.endedWith.push_back(code); };
        // Accepting in the lobby would store this client's option bits in the record.
        terms.SetOptions(0x5A5A);
        terms.m_realm = "changed";
        screen.Dialogs().Popups().ClosePopups(1);
        shown.push_back(seen);
        return 2;
    };

    struct Case {
        const char* what;
        bool doc, session, withDialog;
        size_t shown;
    };
    const Case cases[] = {
        {"no document", false, false, true, 0},
        {"a game without a challenge", true, false, true, 0},
        {"a program without the dialog", true, true, false, 0},
        {"a game from the lobby", true, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        CKestraneDoc doc;
        MV::SChallengeData* record = nullptr;
        if (c.session) {
            auto challenge = std::make_unique<MV::SChallengeData>("bob", "Vale", "#gc1", 2, 0x11);
            record = challenge.get();
            PT::SPlayerStats mine, theirs;
            mine.rating = 1510;
            theirs.rating = 1620;
            doc.SetSession(std::move(challenge),
                           std::make_unique<MV::SServerPlayData>("Rowan bob 127.0.0.1 6667 #gc1 1"), &mine,
                           &theirs);
        }
        BindChallengeTerms(screen, c.doc ? &doc : nullptr, c.withDialog ? dialog : ChallengeTermsDialog());
        screen.Dialogs().ShowPonderDialog();
        ASSERT_EQ(shown.size(), c.shown);
        EXPECT_EQ(screen.Dialogs().Popups().Slot(EPopup::Ponder), nullptr);
        if (c.shown == 0)
            continue;
        const SShownTerms& seen = shown[0];
        EXPECT_EQ(seen.challenger, "bob");
        EXPECT_EQ(seen.realm, "Vale");
        EXPECT_EQ(seen.mapKind, 2);
        EXPECT_EQ(seen.mineRating, 1510);
        EXPECT_EQ(seen.theirRating, 1620);
        EXPECT_EQ(seen.parent, &screen);
        EXPECT_TRUE(seen.inPonderSlot);
        EXPECT_EQ(seen.endedWith, std::vector<int>{1});
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_realm, "Vale");
        EXPECT_EQ(record->m_options[record->LocalSlot()], 0x11u);
        // Shown again from the game's own terms, after the document's session has gone.
        doc.ClearSession();
        screen.Dialogs().ShowPonderDialog();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].realm, "Vale");
    }
}
