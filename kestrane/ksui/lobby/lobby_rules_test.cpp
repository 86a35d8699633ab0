/*
 * Checks the lobby rules mostly through tables of inputs and expected results, with no window
 * open. The toggle and button tests chain the same calls a screen would: decide first, then ask
 * for the caption or style. Stats builds a plausible ranked record that the statistics, picture
 * and wager tests reuse and spoil where needed. The row picture test is the one that touches
 * files: it sets up a game home, writes an avatar list there and flushes the cached image archives
 * at both ends.
 */
#include "kestrane/ksui/lobby/lobby_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <tuple>

#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvimage/image_arch.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "mirovane/mvui/resource_caches.h"
#include "platform/core/archive.h"
#include "platform/loop/presenter.h"
#include "pombrel/pbperson/person.h"

namespace {

// Which controls show, and which of them carry a caption, for one situation.
struct ToggleCase {
    const char* what;
    int selection;
    int realmFlags;
    // Options for which the test's isSet answers true; the others read as off.
    std::vector<int> optionsSet;
    // Control numbers in the order of LobbyToggles, since the vectors are compared element by
    // element.
    std::vector<int> shown;
    // Can be shorter than shown: a control visible without a caption adds nothing here.
    std::vector<std::string> captions;
};

// Runs the whole toggle table through each situation, with bob selected and carol as the talk
// target. Realm flags of 10 carry both bit 2 and bit 8. The self case sets two options to show
// that rows without an option ignore them.
TEST(LobbyToggles, TableOfSelectionsRealmsAndOptions) {
    const ToggleCase cases[] = {
        {"nobody, plain realm", kSelectNobody, 0, {}, {}, {}},
        {"nobody, privileged realm", kSelectNobody, 2, {}, {151}, {"Squelch all players"}},
        {"nobody, realm flag 8", kSelectNobody, 8, {}, {151}, {"Squelch all players"}},
        {"nobody, talking", kSelectNobody, 0, {kOptionTalking}, {149}, {"Talking to carol"}},
        {"other", kSelectOther, 0, {}, {149, 148, 150}, {"Whisper to bob", "Mute bob"}},
        {"other, talking hides whisper",
         kSelectOther,
         0,
         {kOptionTalking},
         {149, 150},
         {"Talking to carol", "Mute bob"}},
        {"other, privileged realm: squelch without caption",
         kSelectOther,
         10,
         {},
         {149, 151, 148, 150},
         {"Whisper to bob", "Mute bob"}},
        {"self",
         kSelectSelf,
         10,
         {kOptionTalking, kOptionSquelch},
         {152, 153},
         {"Decline all challenges", "Away from keyboard"}},
    };
    for (const ToggleCase& c : cases) {
        auto isSet = [&](int option) {
            return std::find(c.optionsSet.begin(), c.optionsSet.end(), option) != c.optionsSet.end();
        };
        std::vector<int> shown;
        std::vector<std::string> captions;
        for (const SLobbyToggle& row : LobbyToggles()) {
            const SToggleDecision d = DecideToggle(row, c.selection, c.realmFlags, isSet);
            // Rows with option 0 do not set a check, so there is no option state to compare.
            if (d.setsCheck) {
                EXPECT_EQ(d.check, isSet(row.option)) << c.what << " " << row.control;
            }
            if (d.shown)
                shown.push_back(row.control);
            if (d.shown && d.captioned)
                captions.push_back(ToggleCaption(row, "bob", "carol"));
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(captions, c.captions) << c.what;
    }
}

// Covers the caption branches the table test does not reach: an empty talk target and a mode no
// row uses.
TEST(LobbyToggles, CaptionModes) {
    const SLobbyToggle talking = LobbyToggles()[0];
    EXPECT_EQ(ToggleCaption(talking, "bob", ""), "Talking to (unknown)");
    // The shared table is const, so the odd mode goes into a copy.
    SLobbyToggle odd = talking;
    odd.captionMode = 7;
    EXPECT_EQ(ToggleCaption(odd, "bob", "carol"), "(dunno)");
    // Without a lobby no option reads as set: the talking row stays hidden for nobody selected.
    EXPECT_FALSE(DecideToggle(talking, kSelectNobody, 0, nullptr).shown);
}

// Probes the last pixel inside and the first one outside. Spot 0 ends at x 15 + 432 - 1 = 446, so
// 447 misses; the advertisement ends at 469 + 330 - 1 = 798, and row 592 lies just below the
// bottom spots (537 + 55).
TEST(LobbyHotSpots, EdgesOfTheFourRectangles) {
    const std::tuple<int, int, int> cases[] = {{15, 445, 0},   {446, 504, 0}, {447, 504, -1}, {14, 470, -1},
                                               {6, 537, 1},    {228, 591, 1}, {229, 560, -1}, {240, 537, 2},
                                               {462, 591, 2},  {469, 537, 3}, {798, 591, 3},  {799, 591, -1},
                                               {500, 592, -1}, {0, 0, -1},    {400, 300, -1}};
    for (const auto& [x, y, index] : cases)
        EXPECT_EQ(LobbyHotSpotAt(x, y), index) << x << "," << y;
    const auto& spots = LobbyHotSpots();
    EXPECT_STREQ(spots[1].key, "Learn");
    EXPECT_STREQ(spots[2].key, "BuyCards");
    EXPECT_EQ(spots[3].kind, 2);
}

// Feeds each look straight into ChallengeLookStyle, so the two functions are held to the same set
// of numbers. A sent challenge gives look 4 even with an empty name, and the pondering state acts
// like idle.
TEST(ChallengeButton, LooksByStateSelectionAndName) {
    struct Case {
        int state;
        bool challengeable;
        const char* name;
        int look;
        const char* caption;
        int font;
        bool enabled;
        bool enabledLook;
    };
    const Case cases[] = {
        {MV::kChallengeIdle, true, "", 0, "", 0, false, false},
        {MV::kChallengeIdle, true, "bob", 2, "Challenge bob", 28, true, true},
        {MV::kChallengeIdle, false, "bob", 9, "bob declines", 26, false, true},
        {MV::kChallengeChal, false, "", 4, "Withdraw Challenge", 28, true, true},
        {MV::kChallengeCounter, true, "carol", 4, "Withdraw Challenge", 28, true, true},
        {MV::kChallengeAcpt, true, "bob", 8, "Launching Game ...", 27, false, true},
        {MV::kChallengePondering, true, "bob", 2, "Challenge bob", 28, true, true},
    };
    for (const Case& c : cases) {
        const int look = ChallengeLook(c.state, c.challengeable, c.name);
        EXPECT_EQ(look, c.look) << c.state << " " << c.name;
        SChallengeLookStyle style;
        ASSERT_TRUE(ChallengeLookStyle(look, c.name, style));
        EXPECT_EQ(style.caption, c.caption);
        EXPECT_EQ(style.font, c.font);
        EXPECT_EQ(style.windowEnabled, c.enabled);
        EXPECT_EQ(style.enabledLook, c.enabledLook);
    }
    // Look 3 lies between known looks but has no style, so the call must report false.
    SChallengeLookStyle style;
    EXPECT_FALSE(ChallengeLookStyle(3, "bob", style));
}

// The defaults describe a listed person in place 3 of 40. The four counts differ, so a swapped
// column would show, and counts 1 and 3 add up to the 5 expected in the second column.
PT::SPlayerStats Stats(double rating, int position = 3, int ranked = 40) {
    PT::SPlayerStats s;
    s.rating = rating;
    s.position = position;
    s.rankedCount = ranked;
    s.percent = 55;
    s.record.counts[0] = 10;
    s.record.counts[1] = 4;
    s.record.counts[2] = 2;
    s.record.counts[3] = 1;
    return s;
}

TEST(PersonStats, ColumnsForListedUnlistedUnrankedAndBadValues) {
    using Cols = std::array<std::string, 6>;
    // 1712.9 is cut to 1712, not rounded.
    EXPECT_EQ(PersonStatsColumns(Stats(1712.9)), (Cols{"10", "5", "2", "55%", "3 of 40", "1712"}));
    PT::SPlayerStats unlisted = Stats(1700);
    unlisted.flags = PT::kStatsUnlisted;
    // The percentage survives for unlisted and unranked people, while the counts and the rating
    // stay empty.
    EXPECT_EQ(PersonStatsColumns(unlisted), (Cols{"", "", "", "55%", "Unlisted", ""}));
    EXPECT_EQ(PersonStatsColumns(Stats(0.4)), (Cols{"", "", "", "55%", "Unranked", ""}));
    EXPECT_EQ(PersonStatsColumns(Stats(std::nan(""))), (Cols{"", "", "", "55%", "Unranked", ""}));
    // Values another client sent that no real record holds.
    PT::SPlayerStats bad = Stats(1e300, 50, 40);
    bad.percent = 400;
    bad.record.counts[1] = -3;
    // 1e300 passes the unranked test, so the column checks are what must catch it. Place 50
    // exceeds the 40 ranked, and the -3 spoils the second column although its other part is valid;
    // the counts 10 and 2 still print.
    EXPECT_EQ(PersonStatsColumns(bad), (Cols{"10", "?", "2", "?%", "?", "?"}));
}

TEST(StatusReport, HeaderLinesThenRealmsThenGames) {
    const auto empty = StatusReportLines({}, {}, 0);
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[0].text, "0 games in progress, 0 players in 0 realms.");
    EXPECT_EQ(empty[1].text, "\r\nRealms:");
    EXPECT_EQ(empty[2].text, "\r\nGames:");
    EXPECT_EQ(empty[2].x11Colour, 5);

    const auto lines =
        StatusReportLines({{"Vale", "3 players"}, {"Moor", "1 player"}}, {{"g1", "red vs blue"}}, 4);
    // Two realms and one game give the summary, the realms heading at 1, realms at 2 and 3, the
    // games heading at 4 and the game at 5. The key "g1" appears nowhere in the checked game line.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "1 games in progress, 4 players in 2 realms.");
    EXPECT_EQ(lines[2].speaker, "Vale");
    EXPECT_EQ(lines[2].text, "3 players");
    EXPECT_EQ(lines[2].x11Colour, 0);
    EXPECT_EQ(lines[5].speaker, "");
    EXPECT_EQ(lines[5].text, "red vs blue");
    EXPECT_EQ(lines[5].x11Colour, 5);
}

// Badges run from 394 for first place to 405 for twelfth; places 0 and 13 fall back to the avatar.
TEST(PersonList, RankBadgesAndStateIcons) {
    EXPECT_EQ(PersonPictureNumber(17, Stats(1800, 3)), 396);
    EXPECT_EQ(PersonPictureNumber(17, Stats(1800, 1)), 394);
    EXPECT_EQ(PersonPictureNumber(17, Stats(1800, 12)), 405);
    EXPECT_EQ(PersonPictureNumber(17, Stats(1800, 13)), 17);
    EXPECT_EQ(PersonPictureNumber(17, Stats(1800, 0)), 17);
    EXPECT_EQ(PersonPictureNumber(17, Stats(0.2, 1)), 17); // unranked: no badge for the default place
    // Place 40 earns no badge, and the avatar number is above 0xFFFF, so the picture is 0.
    EXPECT_EQ(PersonPictureNumber(0x12345678u, Stats(1800, 40)), 0);
    // One flag comes from the state bits and one from the local flags; merged they give icon 5.
    EXPECT_EQ(PersonStateIcon(PT::kStateDeclineAll, PT::kLocalMuted), 5);
    EXPECT_EQ(PersonStateIcon(PT::kStateAway, 0), 2);
    // Bits above the low four do not reach the icon number.
    EXPECT_EQ(PersonStateIcon(0x70, 0), 0);
}

TEST(PersonList, RowPictureIsTheAvatarListsIndexOrZero) {
    orbtest::DataEnv env;
    const std::string home = orbtest::SetUpGameHome(env);
    ASSERT_FALSE(home.empty());
    plat::ScriptedPresenter quiet;
    plat::PresenterScope scope(quiet);
    // Drops archives an earlier test may have loaded, so the first lookups really find no file.
    // The cases further down expect real indexes without another flush, so they also rely on a
    // failed load being tried again.
    FlushImageArks();
    // Without the archive every row shows picture 0.
    EXPECT_EQ(PersonPictureIndex(2, Stats(1800, 40)), 0);
    EXPECT_EQ(PersonPictureIndex(0, Stats(1800, 3)), 0);

    MVUI::CImageArch arch;
    // The ids take indexes 0 to 3 in this order, so avatar 2 is at 1, avatar 17 at 2 and badge 396
    // at 3.
    arch.CreateFromIds(32, 32, MVUI::ILC_COLOR32, {1, 2, 17, 396});
    plat::Archive ar;
    arch.Serialize(ar);
    const auto bytes = ar.TakeBuffer();
    std::filesystem::create_directories(home + "/bin/images/lobby");
    // The file must exist before the cases run, under the avatar name LobbyImageArk asks for,
    // because the next lookup is what loads it.
    orbtest::DataEnv::WriteFile(home + "/bin/images/lobby/avatars_32x32x08.nia",
                                std::string(bytes.begin(), bytes.end()));
    struct Case {
        uint32_t avatar;
        PT::SPlayerStats stats;
        int index;
    };
    // An absent id gives 0, which is also the index of id 1, so a missing picture shows the list's
    // first one.
    const Case cases[] = {
        {2, Stats(1800, 40), 1},  {17, Stats(1800, 40), 2},
        {17, Stats(1800, 3), 3},  // third place shows its badge, picture 396
        {17, Stats(0.2, 3), 2},   // unranked: the avatar
        {17, Stats(1800, 1), 0},  // badge 394 is not in the list
        {99, Stats(1800, 40), 0}, // nor avatar 99
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonPictureIndex(c.avatar, c.stats), c.index) << c.avatar << " " << c.stats.position;
    // Leaves no archive from this temporary home in the cache for later tests.
    FlushImageArks();
}

// Equal ratings stake 16 both ways, and in the other pairs win and loss add up to 32, since the
// two calls use opposite differences.
TEST(Wager, FormulaAndText) {
    PT::SPlayerStats a = Stats(1500), b = Stats(1500);
    EXPECT_EQ(WagerText(&a, &b, 1), " (+16.0 if you win, -16.0 if you lose)");
    // A lead of 700 is past the 600 limit, so the stakes are 16 * 0.15 = 2.4 and 16 * 1.85 = 29.6.
    a.rating = 2200;
    EXPECT_EQ(WagerText(&a, &b, 1), " (+2.4 if you win, -29.6 if you lose)");
    EXPECT_EQ(WagerText(&b, &a, 1), " (+29.6 if you win, -2.4 if you lose)");
    a.rating = 1800; // inside the band: 16 * (1 - 0.85 * 300 / 600)
    EXPECT_EQ(WagerText(&a, &b, 2), " (+9.20 if you win, -22.80 if you lose)");
    // With no decimals the same 9.2 and 22.8 are rounded to 9 and 23.
    EXPECT_EQ(WagerText(&a, &b, 0), " (+9 if you win, -23 if you lose)");
    EXPECT_EQ(WagerText(&a, nullptr, 1), "");
    // An infinite rating on either side empties the text, just as a missing record does.
    b.rating = std::numeric_limits<double>::infinity();
    EXPECT_EQ(WagerText(&a, &b, 1), "");
    // A difference of exactly 600 already takes the fixed value; the next line checks the other
    // end.
    EXPECT_DOUBLE_EQ(RatingChange(2100, 1500), 16 * 0.15);
    EXPECT_DOUBLE_EQ(RatingChange(1500, 2100), 16 * 1.85);
}

TEST(ChallengeTexts, TitlesAndDescriptionsStayNeutralOutOfRange) {
    EXPECT_EQ(PonderTitle("bob", MV::kChallengeChal), "bob has challenged you!");
    EXPECT_EQ(PonderTitle("bob", MV::kChallengeCounter), "bob counters, preferring:");
    EXPECT_EQ(PonderTitle("bob", MV::kChallengePlaying), "bob is playing against you.");
    // 3 is within 0 to 9 and is named by number, while 77 and -1 fall outside.
    EXPECT_EQ(PonderTitle("bob", 3), "bob (is in modal state 3)");
    EXPECT_EQ(PonderTitle("bob", 77), "bob (is in an unknown state)");
    EXPECT_EQ(PonderTitle("bob", -1), "bob (is in an unknown state)");

    MV::SChallengeData data;
    // An allowed kind other than 1 lets the chosen game kind and its wager through even while
    // composing.
    data.m_allowedKind = 3;
    data.m_gameKind = 2;
    data.m_layout = 0;
    data.m_mapKind = 3;
    const std::string text = ChallengeDescription(data, " (+16.0 if you win, -16.0 if you lose)", true);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "Ranked game (+16.0 if you win, -16.0 if you lose)");
    EXPECT_NE(text.find("\r\n\r\nClassic Layout\r\n\r\nBadlands\r\n\r\n"), std::string::npos);

    // The game kind is still ranked here, so this shows the notice taking its place.
    data.m_allowedKind = 1;
    EXPECT_EQ(ChallengeDescription(data, "", true).rfind("Games with unranked players are unranked.", 0), 0u);
    data.m_gameKind = 9;
    data.m_layout = -4;
    data.m_mapKind = 40;
    // The allowed kind is still 1, but without composing it is ignored and the bad game kind
    // shows. The prefix match leaves the clock paragraph unchecked.
    const std::string odd = ChallengeDescription(data, "", false);
    EXPECT_EQ(odd.rfind("(unknown game)\r\n\r\n(unknown layout)\r\n\r\n(unknown map)", 0), 0u) << odd;
}

} // namespace
