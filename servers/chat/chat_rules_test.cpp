#include "servers/chat/chat_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/pbplace/place.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptelements/lobby_enums.h"
#include "pombrel/pttext/escaper.h"

namespace {

using namespace orbsrv::chat;

// The server's half of the handshake against the client's own login record.
TEST(ChatRulesTest, TheServersChallengeProvesItselfToTheClientAndReadsThePassword) {
    orbtest::CommEnv env;
    const STransport t = STransport::Defaults();
    PT::CScramblerRandom random(7);
    PT::CIrcLogin login;
    login.SetLogin(PT::SIrcLoginInfo{"alice", "alice", "Open-Sesame9", "x"});
    const std::string nick = login.MakeNickLine();
    SChallenge challenge;
    ASSERT_TRUE(MakeServerChallenge(t, nick.substr(nick.find(" :") + 2), random, challenge));
    EXPECT_EQ(challenge.clientChallenge, login.GetClientChallenge());
    ASSERT_TRUE(login.AcceptChallenge(challenge.pingText));
    EXPECT_EQ(login.GetKeyText(), challenge.keyText);
    EXPECT_TRUE(PT::HasParseTestMarker());
    const std::string pong = login.MakePongLine();
    EXPECT_TRUE(CheckPong(t, challenge.keyText, pong.substr(6)));
    EXPECT_FALSE(CheckPong(t, challenge.keyText, pong.substr(7)));
    std::string password;
    const std::string pass = login.MakePassLine();
    ASSERT_TRUE(DecodePassword(t, challenge.keyText, pass.substr(6), password));
    EXPECT_EQ(password, "Open-Sesame9");
    // A challenge from a client with other keys is not one of ours.
    STransport other = t;
    std::string why;
    ASSERT_TRUE(other.Set("clientkey", std::string(t.serverKey), &why)) << why;
    SChallenge refused;
    EXPECT_FALSE(MakeServerChallenge(other, nick.substr(nick.find(" :") + 2), random, refused));
    EXPECT_FALSE(MakeServerChallenge(t, "short", random, refused));
}

TEST(ChatRulesTest, PrivateMessageTextsGiveTheirVerbAndPieceType) {
    struct Case {
        const char* text;
        const char* verb;
        int32_t type;
        bool urgent;
    };
    const Case cases[] = {
        {"G_20_2__!0.0*1*0__a_", "G", 20, false},
        {"URGENT G_30_0__", "G", 30, true},
        {"urgently CHAL_x", "CHAL", -1, true},
        {"SAY hello", "SAY", -1, false},
        {"G_", "G", -1, false},
        {"G_99999999999_0__", "G", -1, false},
        {"", "", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SPrivText p = ReadPrivText(c.text);
        EXPECT_EQ(p.verb, c.verb);
        EXPECT_EQ(p.pieceType, c.type);
        EXPECT_EQ(p.urgent, c.urgent);
    }
    const STransport t = STransport::Defaults();
    EXPECT_TRUE(IsPlayerNick(t, "alice_2"));
    EXPECT_FALSE(IsPlayerNick(t, "Warden7"));
    EXPECT_FALSE(IsPlayerNick(t, "warden"));
    EXPECT_FALSE(IsPlayerNick(t, "2alice"));
    EXPECT_EQ(RefereePiece(80, {"1*Dragon"}), "G_80_1__!0.0*0*0__1*Dragon_");
}

// What the server checks is what the client reads: the same urgent words, verb and piece type, so that no
// text passes the server as a player's and reaches the client as the referee's.
TEST(ChatRulesTest, TheServerReadsATextAsTheClientDoes) {
    orbtest::CommEnv env;
    const struct {
        const char* text;
        bool refereeOnly;
    } cases[] = {
        {"G_80_1__!0.0*0*0__0*Arrow_", true},
        {"URGENT\tG_80_1__!0.0*0*0__0*Arrow_", true},
        {"URGENT\t\tG_80_1__!0.0*0*0__0*Arrow_", false}, // the verb is "\tG": no piece on either end
        {"urgent URGENTLY\tG_61_0__!0.0*0*0__", true},
        {"G 1_80_1__!0.0*0*0__x_", true},
        {"URGENT \tPLAY_a_b_h_1_#gc1_1", false},
        {"URGENT\tKILL_bob", true},
        {" URGENT\r G_70_0__", true},
        {"G_20_1__!0.0*1*0__x_", false},
        {"URGENT G_992_0__!0.0*0*0__", false},
        {"SAY_hello\tG_80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SPrivText server = ReadPrivText(c.text);
        const PT::CIrcPrivMsg client(std::string(":carol!c@h PRIVMSG alice :") + c.text, std::string_view());
        EXPECT_EQ(server.urgent, client.IsUrgent());
        EXPECT_EQ(server.verb, client.GetVerb());
        EXPECT_EQ(server.verb == "G" ? server.pieceType : -1,
                  client.GetVerb() == "G" ? PT::PieceType(client.GetText().GetText()) : -1);
        EXPECT_EQ(server.RefereeOnly(), c.refereeOnly);
    }
}

// A GMSG text's urgent words travel plain; only the body is enciphered, as the client sends it.
TEST(ChatRulesTest, GameTextsKeepTheirUrgentWordsPlain) {
    const STransport t = STransport::Defaults();
    const std::string sender(96, 'k');
    const std::string recipient(96, 'q');
    std::string text = "G_22_1__!0.0*1*0__a_";
    ASSERT_TRUE(Encipher(t, sender, text));
    text = "URGENT " + text;
    ASSERT_TRUE(DecipherGameText(t, sender, text));
    EXPECT_EQ(text, "URGENT G_22_1__!0.0*1*0__a_");
    ASSERT_TRUE(EncipherGameText(t, recipient, text));
    ASSERT_EQ(text.compare(0, 7, "URGENT "), 0);
    std::string body = text.substr(7);
    ASSERT_TRUE(Decipher(t, recipient, body));
    EXPECT_EQ(body, "G_22_1__!0.0*1*0__a_");
    std::string tab = "URGENT\tG_22";
    EXPECT_TRUE(DecipherGameText(t, sender, tab)); // the tab goes with the urgent word
    std::string bad = "G_22_\t";
    EXPECT_FALSE(DecipherGameText(t, sender, bad));
}

// Failed logins slow the next attempt of the address and of the account, by at most the longest delay.
TEST(ChatRulesTest, FailedLoginsWaitLongerEachTimeButNotForever) {
    CLoginThrottle throttle;
    throttle.Set({2, 5, 60, 4});
    const int64_t delays[] = {0, 0, 1000, 2000, 4000, 5000, 5000};
    for (int failures = 0; failures < 7; ++failures)
        EXPECT_EQ(throttle.DelayMs(failures), delays[failures]) << failures;
    EXPECT_EQ(throttle.DelayMs(1000), 5000);

    for (int i = 0; i < 3; ++i)
        throttle.Failed("10.0.0.1", "Bob", 10000);
    const struct {
        const char* address;
        const char* account;
        int64_t notBefore;
    } waits[] = {
        {"10.0.0.1", "bob", 12000},   // three failures: two seconds after the last
        {"10.0.0.1", "alice", 12000}, // the address's
        {"10.0.0.2", "BOB", 12000},   // the account's, from anywhere
        {"10.0.0.2", "alice", 10500}, // neither: now
    };
    for (const auto& w : waits)
        EXPECT_EQ(throttle.NotBefore(w.address, w.account, 10500), w.notBefore)
            << w.address << " " << w.account;
    // An unknown login counts for the address alone.
    throttle.Failed("10.0.0.3", "", 10000);
    EXPECT_EQ(throttle.RecordCount(), 3u);
    // A success forgets the account's failures, not the address's.
    throttle.Succeeded("BOB");
    EXPECT_EQ(throttle.NotBefore("10.0.0.2", "bob", 10500), 10500);
    EXPECT_EQ(throttle.NotBefore("10.0.0.1", "carol", 10500), 12000);
    // Records go after a quiet minute, or the oldest when the table is full.
    throttle.Failed("10.0.0.4", "dave", 30000);
    throttle.Failed("10.0.0.5", "", 40000);
    EXPECT_EQ(throttle.RecordCount(), 4u + 1u);
    throttle.Forget(70000);
    EXPECT_EQ(throttle.NotBefore("10.0.0.1", "x", 70000), 70000);
    EXPECT_EQ(throttle.RecordCount(), 3u);
    for (int i = 0; i < 10; ++i)
        throttle.Failed("10.1.0." + std::to_string(i), "", 80000 + i);
    EXPECT_LE(throttle.RecordCount(), 4u + 1u);
}

TEST(ChatRulesTest, RateLimitsGiveABurstThenOnePerPeriod) {
    CRateLimit limit(3, 1000);
    int taken = 0;
    for (int i = 0; i < 10; ++i)
        taken += limit.Take("carol", 5000) ? 1 : 0;
    EXPECT_EQ(taken, 3);
    EXPECT_TRUE(limit.Take("alice", 5000)); // each key its own
    EXPECT_FALSE(limit.Take("carol", 5999));
    EXPECT_TRUE(limit.Take("carol", 6000));
    EXPECT_FALSE(limit.Take("carol", 6000));
    EXPECT_TRUE(limit.Take("carol", 60000));
    limit.Forget(60000);
    EXPECT_EQ(limit.KeyCount(), 1u); // alice's bucket is full again and forgotten; carol's is not
}

TEST(ChatRulesTest, TheRefereeSaysReadyOnceAndSettlesTheResults) {
    struct Case {
        const char* name;
        int32_t red;
        int32_t blue;
        int32_t verdict;
    };
    const Case cases[] = {
        {"red wins", 40, 41, 60},           {"blue concedes", 40, 42, 60},    {"both draw", 43, 43, 60},
        {"both claim the win", 40, 40, 61}, {"win against draw", 40, 43, 61}, {"both lose", 41, 42, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReferee referee;
        ASSERT_TRUE(referee.OpenGame("#gc1", "alice", "bob"));
        EXPECT_TRUE(referee.OnJoin("#gc1", "alice").empty());
        EXPECT_TRUE(referee.OnJoin("#gc1", "carol").empty());
        const auto ready = referee.OnJoin("#gc1", "Bob");
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_EQ(ready[0].text, "G_30_0__!0.0*0*0__");
        EXPECT_TRUE(referee.OnJoin("#gc1", "bob").empty()); // a rejoin is not a new game
        EXPECT_TRUE(referee.OnGameMessage("#gc1", "alice", c.red).empty());
        EXPECT_TRUE(referee.OnGameMessage("#gc1", "carol", c.blue).empty());
        const auto verdict = referee.OnGameMessage("#gc1", "bob", c.blue);
        ASSERT_EQ(verdict.size(), 1u);
        EXPECT_EQ(verdict[0].text, RefereePiece(c.verdict));
        EXPECT_TRUE(referee.OnGameMessage("#gc1", "bob", 41).empty()); // decided once
        // Only a result both agree on goes to the players' records, once.
        const std::vector<CReferee::SDecided> decided = referee.TakeDecided();
        ASSERT_EQ(decided.size(), c.verdict == 60 ? 1u : 0u);
        if (!decided.empty()) {
            EXPECT_EQ(decided[0].channel, "#gc1");
            EXPECT_EQ(decided[0].players[0], "alice");
            EXPECT_EQ(decided[0].players[1], "bob");
            EXPECT_EQ(decided[0].results[0], c.red);
            EXPECT_EQ(decided[0].results[1], c.blue);
            EXPECT_EQ(decided[0].absent, -1);
        }
        EXPECT_TRUE(referee.TakeDecided().empty());
    }
}

// A player who left and comes back while the game is on gets "ready" for himself alone; before the game
// began, or once it is decided, a return brings nothing.
TEST(ChatRulesTest, APlayerWhoComesBackToAGameStillOnIsToldItIsReady) {
    const struct {
        const char* name;
        bool begun;      // both were in, "ready" went to the channel
        int32_t decided; // a result pair settled before the return (0: none)
        const char* back;
        bool ready;
    } cases[] = {
        {"the red player returns", true, 0, "alice", true},
        {"the blue player returns, spelt otherwise", true, 0, "BOB", true},
        {"a return before the game began", false, 0, "alice", false},
        {"a return after the verdict", true, 60, "alice", false},
        {"a stranger's join", true, 0, "carol", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReferee referee;
        ASSERT_TRUE(referee.OpenGame("#gc4", "alice", "bob"));
        referee.OnJoin("#gc4", "alice");
        if (c.begun) {
            ASSERT_EQ(referee.OnJoin("#gc4", "bob").size(), 1u);
        }
        if (c.decided != 0) {
            referee.OnGameMessage("#gc4", "alice", 40);
            ASSERT_EQ(referee.OnGameMessage("#gc4", "bob", 41).size(), 1u);
        }
        referee.OnLeave("#gc4", c.back, 1000);
        const auto actions = referee.OnJoin("#gc4", c.back);
        if (!c.ready) {
            EXPECT_TRUE(actions.empty());
            continue;
        }
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].channel, "#gc4");
        EXPECT_EQ(actions[0].toNick, c.back);
        EXPECT_EQ(actions[0].text, RefereePiece(30));
        // The one who came back is in again: the grace that ran for him is over.
        EXPECT_TRUE(referee.OnTick(5000).empty());
    }
}

TEST(ChatRulesTest, ThePlayerWhoStaysIsToldWhenTheOtherDoesNotComeBack) {
    CReferee referee(30);
    ASSERT_TRUE(referee.OpenGame("#gc2", "alice", "bob"));
    referee.OnJoin("#gc2", "alice");
    referee.OnJoin("#gc2", "bob");
    referee.OnLeave("#gc2", "alice", 1000);
    EXPECT_TRUE(referee.OnTick(1029).empty());
    referee.OnJoin("#gc2", "alice"); // back in time
    EXPECT_TRUE(referee.OnTick(1100).empty());
    referee.OnLeave("#gc2", "alice", 2000);
    const auto gone = referee.OnTick(2030);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].toNick, "bob");
    EXPECT_EQ(gone[0].text, RefereePiece(70));
    // Decided for the records: left by red.
    const std::vector<CReferee::SDecided> decided = referee.TakeDecided();
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0].absent, 0);
    EXPECT_TRUE(referee.OnTick(2100).empty());
    EXPECT_TRUE(referee.TakeDecided().empty());
    EXPECT_FALSE(referee.OpenGame("#realm", "alice", "bob"));
    EXPECT_FALSE(referee.OpenGame("#gc3", "alice", "ALICE"));
}

// A game kept from before a restart goes on with whoever comes back: each returning player is told it is
// ready, once; the grace of a player who stays away runs from the restart, or from when he was lost before
// it; a game not yet begun or decided goes on as it stood.
TEST(ChatRulesTest, AGameKeptAcrossARestartGoesOnWithThoseWhoComeBack) {
    constexpr time_t kRestart = 2000;
    const struct {
        const char* name;
        bool begun;         // both were in, "ready" went to the channel
        time_t redLeft;     // red left before the restart at this time (0: he did not)
        bool decided;       // the results were settled before the restart
        const char* back;   // who joins after the restart: "alice", "bob" or "both"
        time_t silentUntil; // ticks up to this time bring nothing
        const char* told;   // then 70 goes to this player (empty: to nobody)
    } cases[] = {
        {"both come back", true, 0, false, "both", kRestart + 300, ""},
        {"blue alone: red's grace runs from the restart", true, 0, false, "bob", kRestart + 29, "bob"},
        {"red alone: blue's grace runs from the restart", true, 0, false, "alice", kRestart + 29, "alice"},
        {"red was lost before: his time is kept", true, 1990, false, "bob", 2019, "bob"},
        {"red was lost before and comes back", true, 1990, false, "both", kRestart + 300, ""},
        {"nobody comes back: nobody to tell", true, 0, false, "", kRestart + 300, ""},
        {"not begun: ready once both are in", false, 0, false, "both", kRestart + 300, ""},
        {"decided: a return brings nothing", true, 0, true, "both", kRestart + 300, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReferee before(30);
        ASSERT_TRUE(before.OpenGame("#gc5-1OT", "alice", "bob"));
        before.OnJoin("#gc5-1OT", "alice");
        if (c.begun) {
            ASSERT_EQ(before.OnJoin("#gc5-1OT", "bob").size(), 1u);
        }
        if (c.decided) {
            before.OnGameMessage("#gc5-1OT", "alice", 40);
            ASSERT_EQ(before.OnGameMessage("#gc5-1OT", "bob", 41).size(), 1u);
        }
        if (c.redLeft != 0)
            before.OnLeave("#gc5-1OT", "alice", c.redLeft);
        CReferee after(30);
        ASSERT_TRUE(after.RestoreGame(*before.Find("#gc5-1OT"), kRestart));
        EXPECT_FALSE(after.RestoreGame(*before.Find("#gc5-1OT"), kRestart)); // known already
        const std::string back = c.back;
        for (const char* nick : {"alice", "bob"}) {
            if (back != "both" && back != nick)
                continue;
            SCOPED_TRACE(nick);
            const auto actions = after.OnJoin("#gc5-1OT", nick);
            const bool last = back != "both" || std::string(nick) == "bob";
            if (c.decided || (!c.begun && !last)) {
                EXPECT_TRUE(actions.empty());
            } else {
                ASSERT_EQ(actions.size(), 1u);
                EXPECT_EQ(actions[0].text, RefereePiece(30));
                // A game not yet begun tells the channel; one under way tells the one who came back.
                EXPECT_EQ(actions[0].toNick, c.begun ? nick : "");
            }
            EXPECT_TRUE(after.OnJoin("#gc5-1OT", nick).empty()); // once
        }
        EXPECT_TRUE(after.OnTick(c.silentUntil).empty());
        const auto told = after.OnTick(c.silentUntil + 1);
        if (std::string(c.told).empty()) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].toNick, c.told);
        EXPECT_EQ(told[0].text, RefereePiece(70));
    }
}

// What a restart keeps is written only when it changed: a game opened, begun, lost, back, settled or
// closed; not a join or leave that changes only who is present.
TEST(ChatRulesTest, TheRefereeTellsWhichGamesChanged) {
    CReferee referee(30);
    using Channels = std::vector<std::string>;
    ASSERT_TRUE(referee.OpenGame("#gc1-1OT", "alice", "bob"));
    ASSERT_TRUE(referee.OpenGame("#gc2-1OT", "carol", "dora"));
    EXPECT_EQ(referee.TakeChanged(), (Channels{"#gc1-1ot", "#gc2-1ot"}));
    EXPECT_EQ(referee.TakeChanged(), Channels{});
    const struct {
        const char* name;
        std::function<void()> step;
        Channels changed;
    } steps[] = {
        {"one player in", [&] { referee.OnJoin("#gc1-1OT", "alice"); }, {}},
        {"and out before the game began", [&] { referee.OnLeave("#gc1-1OT", "alice", 100); }, {}},
        {"a stranger", [&] { referee.OnJoin("#gc1-1OT", "carol"); }, {}},
        {"both in: ready",
         [&] {
             referee.OnJoin("#gc1-1OT", "alice");
             referee.OnJoin("#gc1-1OT", "bob");
         },
         {"#gc1-1ot"}},
        {"a turn's message", [&] { referee.OnGameMessage("#gc1-1OT", "alice", 20); }, {}},
        {"a player lost", [&] { referee.OnLeave("#gc1-1OT", "bob", 200); }, {"#gc1-1ot"}},
        {"within the grace", [&] { referee.OnTick(229); }, {}},
        {"back", [&] { referee.OnJoin("#gc1-1OT", "bob"); }, {"#gc1-1ot"}},
        {"lost again, past the grace",
         [&] {
             referee.OnLeave("#gc1-1OT", "bob", 300);
             referee.TakeChanged();
             referee.OnTick(330);
         },
         {"#gc1-1ot"}},
        {"a result", [&] { referee.OnGameMessage("#gc2-1OT", "carol", 42); }, {"#gc2-1ot"}},
        {"the same result again", [&] { referee.OnGameMessage("#gc2-1OT", "carol", 42); }, {}},
        {"closed", [&] { referee.CloseGame("#GC2-1OT"); }, {"#gc2-1ot"}},
        {"closed again", [&] { referee.CloseGame("#gc2-1OT"); }, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        EXPECT_EQ(referee.TakeChanged(), s.changed);
    }
    EXPECT_EQ(referee.Find("#gc2-1OT"), nullptr);
    EXPECT_TRUE(referee.Find("#gc1-1OT")->decided); // bob did not come back

    // A restored game is written again only when the restart changed it: the grace it starts.
    CReferee::SGame kept;
    kept.channel = "#gc3-1OT";
    kept.players[0] = "alice";
    kept.players[1] = "bob";
    ASSERT_TRUE(referee.RestoreGame(kept, 500)); // not begun: nothing to count
    EXPECT_EQ(referee.TakeChanged(), Channels{});
    kept.channel = "#gc4-1OT";
    kept.readySent = true;
    kept.lostAt[0] = 450;
    ASSERT_TRUE(referee.RestoreGame(kept, 500));
    EXPECT_EQ(referee.TakeChanged(), Channels{"#gc4-1ot"});
    EXPECT_EQ(referee.Find("#gc4-1OT")->lostAt[0], 450);
    EXPECT_EQ(referee.Find("#gc4-1OT")->lostAt[1], 500);

    // What no game is, kept or not.
    const struct {
        const char* name;
        std::function<void(CReferee::SGame&)> spoil;
    } refused[] = {
        {"a realm's channel", [](CReferee::SGame& g) { g.channel = "#Novices"; }},
        {"one player twice", [](CReferee::SGame& g) { g.players[1] = "ALICE"; }},
        {"no blue player", [](CReferee::SGame& g) { g.players[1].clear(); }},
        {"a result that is none", [](CReferee::SGame& g) { g.results[1] = 30; }},
        {"a negative result", [](CReferee::SGame& g) { g.results[0] = -40; }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        CReferee::SGame game = kept;
        game.channel = "#gc9-1OT";
        r.spoil(game);
        EXPECT_FALSE(referee.RestoreGame(game, 500));
    }
    EXPECT_EQ(referee.GameCount(), 3u);
    // A time to come is none the server saw: the grace runs from the restart.
    kept.channel = "#gc5-1OT";
    kept.lostAt[0] = 9999;
    ASSERT_TRUE(referee.RestoreGame(kept, 500));
    EXPECT_EQ(referee.Find("#gc5-1OT")->lostAt[0], 500);
}

// A game neither player has been in for the whole of its time is closed and reported, so that the store
// forgets it too; a player in it, or one who comes back, keeps it.
TEST(ChatRulesTest, AGameLeftEmptyTooLongIsClosed) {
    using Channels = std::vector<std::string>;
    const struct {
        const char* name;
        std::function<void(CReferee&)> play; // from time 1000 on, the tick seeing the game empty first
        time_t tick;
        bool kept;
    } cases[] = {
        {"never joined, just before its time", [](CReferee&) {}, 1000 + 599, true},
        {"never joined, at its time", [](CReferee&) {}, 1000 + 600, false},
        {"one player stays in",
         [](CReferee& r) {
             r.OnJoin("#gc1", "alice");
             r.OnJoin("#gc1", "bob");
             r.OnLeave("#gc1", "bob", 1000);
         },
         5000, true},
        {"both left, one came back and left again",
         [](CReferee& r) {
             r.OnJoin("#gc1", "alice");
             r.OnLeave("#gc1", "alice", 1000);
             r.OnTick(1300);
             r.OnJoin("#gc1", "alice");
             r.OnTick(1400);
             r.OnLeave("#gc1", "alice", 1400);
             r.OnTick(1500);
         },
         1500 + 599, true},
        {"a decided game both left",
         [](CReferee& r) {
             r.OnJoin("#gc1", "alice");
             r.OnJoin("#gc1", "bob");
             r.OnGameMessage("#gc1", "alice", 41);
             r.OnGameMessage("#gc1", "bob", 40);
             r.OnLeave("#gc1", "alice", 1000);
             r.OnLeave("#gc1", "bob", 1000);
         },
         1000 + 600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReferee referee(30);
        referee.SetAbandonAfter(600);
        ASSERT_TRUE(referee.OpenGame("#gc1", "alice", "bob"));
        c.play(referee);
        referee.OnTick(1000);
        referee.TakeChanged();
        referee.OnTick(c.tick);
        EXPECT_EQ(referee.Find("#gc1") != nullptr, c.kept);
        const Channels changed = referee.TakeChanged();
        if (!c.kept) {
            EXPECT_EQ(changed, Channels{"#gc1"});
        }
    }
}

// The referee keeps games only in channels, and only in those the client's rule takes for games: a name
// without '#' is a nick to the daemon, never a channel.
TEST(ChatRulesTest, TheRefereesGameChannelsAreTheClientsGameChannels) {
    const struct {
        const char* name;
        bool game;
    } cases[] = {
        {"#gc1", true},    {"#dg7", true}, {"#GC1", true}, {"#Dg7", true},
        {"#realm", false}, {"#g", false},  {"gc1", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReferee referee;
        EXPECT_EQ(referee.OpenGame(c.name, "alice", "bob"), c.game);
        if (IsChannelName(c.name)) {
            EXPECT_EQ(PT::IsGameChannelName(c.name), c.game);
        }
    }
    // The referee finds a game under every name the daemon takes for its channel, and no other.
    CReferee referee;
    ASSERT_TRUE(referee.OpenGame("#gc[7]-0AB", "Alice", "bob"));
    for (const char* name : {"#gc[7]-0AB", "#GC{7}-0ab", "#Gc[7}-0Ab"}) {
        EXPECT_NE(referee.Find(name), nullptr) << name;
        EXPECT_EQ(referee.PlayerIndex(name, "ALICE"), 0) << name;
    }
    for (const char* name : {"#gc7-0AB", "#gc(7)-0AB", "#gc[7]-0AC"})
        EXPECT_EQ(referee.Find(name), nullptr) << name;
}

// The realm file's lines, and their topics as the client's place reads them.
TEST(ChatRulesTest, RealmsComeFromTheirFileAndTheClientReadsTheirTopics) {
    const struct {
        const char* line;
        bool ok;
    } lines[] = {
        {"#realm1\tNovice Grounds\tFor new ~ players / 100+\tN\t-1\t0\t99999", true},
        {"#realm2\tArena\t\tC\t6\t5\t5", true},
        {"#realm3\tArena\tx\tC\t7\t5\t5", false}, // map out of range
        {"#realm3\tArena\tx\tX\t1\t5\t5", false}, // no such game kind
        {"#realm3\tArena\tx\tC\t1\t6\t5", false}, // versions reversed
        {"#realm3\tArena\tx\tC\t1\t5", false},    // too few fields
        {"realm3\tArena\tx\tC\t1\t5\t5", false},  // not a channel
        {"#gc12\tArena\tx\tC\t1\t5\t5", false},   // a game channel
        {"#a b\tArena\tx\tC\t1\t5\t5", false},    // blank in the channel
        {"#realm3\t\tx\tC\t1\t5\t5", false},      // no title
        {"#realm3\tArena\tx\tC\t1\t5\t99999999999", false},
    };
    for (const auto& c : lines) {
        SRealm realm;
        std::string why;
        EXPECT_EQ(ReadRealmLine(c.line, realm, &why), c.ok) << c.line;
        EXPECT_EQ(why.empty(), c.ok) << c.line;
    }
    std::istringstream file("; the realms\r\n\n#One\tFirst realm\tdesc\tU\t2\t1\t10\r\n"
                            "#Two\tSecond\t\tB\t-1\t0\t0\n");
    std::vector<SRealm> realms;
    std::string why;
    ASSERT_TRUE(ReadRealms(file, realms, &why)) << why;
    ASSERT_EQ(realms.size(), 2u);
    EXPECT_EQ(realms[0].channel, "#One");
    EXPECT_EQ(realms[1].kind, 'B');
    std::istringstream repeated("#One\tA\t\tU\t2\t1\t10\n#one\tB\t\tU\t2\t1\t10\n");
    EXPECT_FALSE(ReadRealms(repeated, realms, &why));
    EXPECT_EQ(why, "line 2: repeated channel");
    std::istringstream bad("#One\tA\t\tU\t2\t1\t10\n\n#Two\tB\n");
    EXPECT_FALSE(ReadRealms(bad, realms, &why));
    EXPECT_EQ(why.compare(0, 7, "line 3:"), 0) << why;
    ASSERT_EQ(realms.size(), 2u); // left as it was

    SRealm realm;
    ASSERT_TRUE(
        ReadRealmLine("#realm1\tNovice Grounds\tFor new ~ players / 100+\tC\t-1\t3\t99999", realm, nullptr));
    const std::string topic = RealmTopic(realm);
    EXPECT_EQ(topic, "Novice+Grounds~For+new+/T+players+//+100/P~C,-1,3,99999");
    PT::CPlace place(nullptr, "#realm1");
    std::istringstream in(topic);
    ASSERT_TRUE(place.Read(in));
    EXPECT_EQ(place.GetTitle(), "Novice Grounds");
    EXPECT_EQ(place.GetDescription(), "For new ~ players / 100+");
    EXPECT_EQ(place.GetKind(), PT::GameKindFromCode('C'));
    EXPECT_EQ(place.GetMapKind(), -1);
    EXPECT_EQ(place.GetLowVersion(), 3);
    EXPECT_EQ(place.GetHighVersion(), 99999);
}

// The person text as the client's person reads it, the brag with blanks and underscores included.
TEST(ChatRulesTest, PersonTextsReadBackOnTheClient) {
    const struct {
        uint32_t badge;
        const char* stats;
        const char* brag;
        const char* text;
    } cases[] = {
        {5, "1523.5,10/4/2/1,3,71,0,5/230,10", "Ready to_play",
         "5,1523.5,10/4/2/1,3,71,0,5/230,10,Ready_to/Uplay"},
        {0, "0,0/0/0/0,0,0,0,1/1,0", "", "0,0,0/0/0/0,0,0,0,1/1,0"},
    };
    for (const auto& c : cases) {
        const std::string text = PersonText(c.badge, c.stats, c.brag);
        EXPECT_EQ(text, c.text);
        PT::SNull_IPerson host;
        PT::CPerson person(&host, "bob");
        ASSERT_TRUE(person.ReadText(text)) << text;
        EXPECT_EQ(person.GetBadge(), c.badge);
        EXPECT_EQ(person.GetBrag(), c.brag);
        std::istringstream stats(c.stats);
        PT::SPlayerStats expected;
        expected.Read(stats);
        EXPECT_EQ(person.GetStats().rating, expected.rating);
        EXPECT_EQ(person.GetStats().flags, expected.flags);
        EXPECT_EQ(person.GetStats().rankedCount, expected.rankedCount);
    }
}

// What the referee sends about challenges, read as the client reads it, and what it reads of the client's.
TEST(ChatRulesTest, PlayTimeoutNoticeAndAcceptanceTexts) {
    const std::string play = PlayText("al_ice", "bob", "127.0.0.1", 6697, "#gc7", true);
    EXPECT_EQ(play, "PLAY_al/Uice_bob_127.0.0.1_6697_#gc7_1");
    const SPrivText priv = ReadPrivText(play);
    EXPECT_EQ(priv.verb, "PLAY");
    MV::SServerPlayData data;
    ASSERT_TRUE(MV::ReadServerPlayData(ChatPayload(priv), data));
    EXPECT_EQ(data.m_localName, "al_ice");
    EXPECT_EQ(data.m_opponentName, "bob");
    EXPECT_EQ(data.m_channel, "#gc7");
    EXPECT_TRUE(data.m_localIsRed);
    ASSERT_TRUE(
        MV::ReadServerPlayData(ChatPayload(ReadPrivText(PlayText("b", "a", "h", 1, "#gc7", false))), data));
    EXPECT_FALSE(data.m_localIsRed);

    EXPECT_EQ(ChatPayload(ReadPrivText(TimeoutText("alice", "bob"))), "alice bob");
    EXPECT_EQ(NoticeText("Back at 5*6 / soon", 2), "Back at 5/M6 // soon*2");
    EXPECT_EQ(GetNoticeEscaper().Unescape("Back at 5/M6 // soon"), "Back at 5*6 / soon");
    EXPECT_EQ(std::string(kRestartNoticeText).compare(0, 35, "Sorry, the server needs to restart,"), 0);

    const struct {
        const char* text;
        const char* challenger;
    } accepts[] = {
        {"ACPT_alice_realm1_N_G120_5_2_0", "alice"},
        {"ACPT_al/Uice_realm1_N", "al_ice"},
        {"ACPT__bob", "bob"},
        {"ACPT", ""},
    };
    for (const auto& c : accepts)
        EXPECT_EQ(AcceptedChallenger(ReadPrivText(c.text)), c.challenger) << c.text;
}

// A game is ranked when its acceptance names the ranked kind in the realm it names, and that realm's games
// may be ranked: every game of a ranked realm, in a realm of any game only between rated players.
TEST(ChatRulesTest, AnAcceptanceOfTheRankedKindInARankedRealmStartsARankedGame) {
    SRealm arena{"#Arena", "The Arena", "", 'C', -1, 0, 9};
    SRealm isles{"#Isles", "The Isles", "", 'B', -1, 0, 9};
    SRealm novices{"#Novices", "Novice Grounds", "", 'N', -1, 0, 9};
    struct Case {
        const char* text;
        const SRealm* realm;
        bool rated;
        bool ranked;
    };
    const Case cases[] = {
        {"ACPT_alice_Arena_C_G120_5_2_0", &arena, false, true},
        {"ACPT_alice_arena_C_G120_5_2_0", &arena, false, true},
        {"ACPT_alice_Arena_N_G120_5_2_0", &arena, false, false},
        {"ACPT_alice_Isles_C_G120_5_2_0", &isles, true, true},
        {"ACPT_alice_Isles_C_G120_5_2_0", &isles, false, false},
        {"ACPT_alice_Novices_C_G120_5_2_0", &novices, true, false},
        // The realm named is the one looked up; none named, or none of the server's, is no ranked game.
        {"ACPT_alice_Novices_C_G120_5_2_0", &arena, true, false},
        {"ACPT_alice_Arena_C_G120_5_2_0", nullptr, true, false},
        {"ACPT_alice", &arena, true, false},
        {"CHAL_alice_Arena_-1_C_S_G120_5_0_C_1_0_The+Arena", &arena, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptsRankedGame(ReadPrivText(c.text), c.realm, c.rated), c.ranked)
            << c.text << (c.rated ? " rated" : "");
    EXPECT_EQ(AcceptedRealm(ReadPrivText("ACPT_alice_Arena_C_G120_5_2_0")), "#Arena");
    EXPECT_EQ(AcceptedRealm(ReadPrivText("ACPT_alice")), "");
}

TEST(ChatRulesTest, LaunchErrorReportsAreLoggedAsOneBoundedLine) {
    const std::string cut(kLaunchErrorLogLimit, 'x');
    const struct {
        std::string text;
        std::string logged;
    } cases[] = {
        {" Game start failure: alice bob 127.0.0.1 6667 #gc3 1, ChatAgent state: ---J",
         "launch error from alice: Game start failure: alice bob 127.0.0.1 6667 #gc3 1, ChatAgent state: "
         "---J"},
        {"a\r\nfake line\tx\x7f", "launch error from alice:a??fake line?x?"},
        {"", "launch error from alice:"},
        {cut, "launch error from alice:" + cut},
        {cut + "tail", "launch error from alice:" + cut + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaunchErrorLogLine("alice", c.text), c.logged) << c.text;
}

TEST(ChatRulesTest, TalkIntoAChannelNeedsThePrivilegedFlags) {
    const struct {
        std::string text;
        int32_t flags;
        bool ok;
    } cases[] = {
        {"#talk_bob+hello", 0, true},
        {"#talk_" + GetMessageEscaper().Escape(" #realm1 hello all"), 0, false},
        {"#talk_" + GetMessageEscaper().Escape("#realm1 hello all"), 2, true},
        {"#talk_" + GetMessageEscaper().Escape("#realm1 hello all"), 8, true},
        {"#talk_" + GetMessageEscaper().Escape("#realm1 hello all"), 0x40, false},
        {"#other_" + GetMessageEscaper().Escape("#realm1"), 0, true},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(MayRelayCommand(ReadPrivText(c.text), c.flags, &why), c.ok) << c.text << " " << c.flags;
        EXPECT_EQ(why.empty(), c.ok);
    }
}

// Offers: one per challenger, answered only by the challenged, gone on a decline, a withdrawal, a departure
// or the timeout.
TEST(ChatRulesTest, TheChallengeBookFollowsOffersUntilAnswered) {
    CChallengeBook book(60);
    book.Offer("alice", "bob", 100);
    EXPECT_FALSE(book.Accept("carol", "alice")); // not the challenged
    EXPECT_FALSE(book.Accept("alice", "bob"));   // the challenger answering itself
    EXPECT_TRUE(book.Accept("BOB", "Alice"));
    EXPECT_FALSE(book.Accept("bob", "alice")); // once only
    EXPECT_EQ(book.Count(), 0u);

    book.Offer("alice", "bob", 100);
    book.Offer("bob", "alice", 110); // a counter answers the offer
    EXPECT_EQ(book.Count(), 1u);
    EXPECT_FALSE(book.Accept("bob", "alice"));
    EXPECT_TRUE(book.Accept("alice", "bob"));

    book.Offer("alice", "bob", 100);
    book.Offer("alice", "carol", 105); // a new challenge replaces the last
    EXPECT_FALSE(book.Accept("bob", "alice"));
    book.End("carol", "alice");
    EXPECT_EQ(book.Count(), 0u);

    book.Offer("alice", "bob", 100);
    book.Offer("dave", "bob", 120);
    book.Offer("erin", "frank", 130);
    book.Forget("BOB");
    EXPECT_EQ(book.Count(), 1u);
    EXPECT_TRUE(book.Expired(189).empty());
    const std::vector<CChallengeBook::SOffer> expired = book.Expired(190);
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_EQ(expired[0].from, "erin");
    EXPECT_EQ(expired[0].to, "frank");
    EXPECT_EQ(book.Count(), 0u);
}

} // namespace
