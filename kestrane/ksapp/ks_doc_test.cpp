/*
 * Exercises the document against the settings store, the server table, the log stream and the
 * option source it shares with the rest of the program. Tests that touch this state open a DataEnv
 * before they create a document. Those that fill the server table or the message dictionary clean
 * up at their end, because such entries outlive a document. Sessions are started through the
 * document's own calls and checked through its getters, with the log viewer's record ownership
 * handled separately.
 */
#include "kestrane/ksapp/ks_doc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kestrane/ksdata/chat_lines_testing.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/loop/presenter.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// A second document stands for the restarted program: it shares no members with the first, so what
// it returns has come through the settings.
TEST(KestraneDoc, UserInputIsSavedWithoutThePasswordAndReadBackAfterARestart) {
    orbtest::DataEnv env;
    {
        CKestraneDoc doc;
        doc.SetCredentials("Rowan", "hunter2", "wants a quick game");
        doc.SetLastRealm("Ember");
    }
    SRegistry reg(std::string(), "UserInput", SRegistry::kQuery);
    EXPECT_EQ(reg.QueryString("Login", "?"), "Rowan");
    // Goes through each stored name instead of a fixed list, so the password is found under
    // whatever name it might be saved.
    for (const std::string& name : env.Store().ValueNames("UserInput"))
        EXPECT_NE(reg.QueryString(name, ""), "hunter2") << name;

    // The login name is kept outside the document and survives the first one. Overwriting it makes
    // sure that "Rowan" below was read from the settings and is not left over.
    PT::SetLoginName("placeholder");
    CKestraneDoc restarted;
    EXPECT_EQ(restarted.GetLogin(), "Rowan");
    EXPECT_EQ(restarted.GetPassword(), "");
    EXPECT_EQ(restarted.GetTag(), CKestraneDoc::GetTagPrefix() + "wants a quick game");
    EXPECT_EQ(restarted.GetLastRealm(), "Ember");
}

// Two players on one machine tell their windows apart by the account: the one filled in from the settings
// before a login, the one logged in after it, none on a first start.
TEST(KestraneDoc, TheWindowTitleNamesTheAccountOfTheWindow) {
    struct Case {
        const char* name;
        const char* stored;   // the settings' login, null: none
        const char* loggedIn; // null: not logged in yet
        std::string title;
    };
    const std::string product = GetProductName();
    ASSERT_FALSE(product.empty());
    // In the third row the document first loads "red" and then takes "blue" from the login, so the
    // title must follow the later one. The first row has no account and therefore no " - " either.
    const Case cases[] = {
        {"first start", nullptr, nullptr, product},
        {"filled in", "red", nullptr, product + " - red"},
        {"logged in as another", "red", "blue", product + " - blue"},
        {"logged in", nullptr, "green", product + " - green"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orbtest::DataEnv env;
        PT::SetLoginName(std::string());
        // Written before the document exists, as an earlier run would have left it; the document
        // picks it up on its first load.
        if (c.stored)
            SRegistry(std::string(), "UserInput", SRegistry::kCreate).SetString("Login", c.stored);
        CKestraneDoc doc;
        if (c.loggedIn)
            doc.SetCredentials(c.loggedIn, "pw", std::string());
        EXPECT_EQ(doc.GetWindowTitle(), c.title);
    }
}

// Setting the stored tag again must change nothing: SetTag recognises its own prefix, and escaping
// happens in GetIrcTag, on a copy.
TEST(KestraneDoc, TagGetsItsPrefixAndEscapingOnceHoweverOftenItIsSetAgain) {
    orbtest::DataEnv env;
    CKestraneDoc doc;
    const std::string typed = "a 'quoted' tag";
    doc.SetTag(typed);
    const std::string stored = doc.GetTag();
    EXPECT_EQ(stored, CKestraneDoc::GetTagPrefix() + typed);
    // Taken before the repeated calls, so that the comparison at the end would show a second
    // escaping.
    const std::string sent = doc.GetIrcTag();
    // The login screen shows the stored tag and the player continues again, twice.
    doc.SetTag(doc.GetTag());
    doc.SetTag(doc.GetTag());
    EXPECT_EQ(doc.GetTag(), stored);
    EXPECT_EQ(doc.GetIrcTag(), sent);
}

// The rows cover each of the four low bits alone and two mixtures: 5 is 4 + 1 and has neither
// privilege bit, 15 has both.
TEST(KestraneDoc, PrivilegeIsBit2Or8) {
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true}, {4, false},
                                          {8, true},  {5, false}, {15, true}};
    for (auto [flags, privileged] : cases)
        EXPECT_EQ(IsPrivilegedFlags(flags), privileged) << flags;
}

// The log of the lobby, then the session's own file, then the lobby's again.
TEST(KestraneDoc, ALaunchTextNeverSetsTheHostOrTheSessionKind) {
    orbtest::DataEnv env;
    struct Case {
        const char* lobbyServer; // null: none in the table
        const char* text;
        const char* host;
        uint32_t port;
    };
    // The texts name a host and port of their own, in the second row with a port inside the host
    // as well. The expected address is still the table's, and with no table entry it is an empty
    // host and port 0.
    const Case cases[] = {
        {"chat.example:6700", "alice bob evil.example 9999 #g7 1", "chat.example", 6700},
        {"chat.example:6700", "alice bob evil.example:7000 9999 #g7 1", "chat.example", 6700},
        {nullptr, "alice bob evil.example 9999 #g7 1", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The table keeps its entries between rows; without the reset the last row would still
        // find the server added by the one before.
        PT::ResetServerTableForTest();
        if (c.lobbyServer) {
            ASSERT_TRUE(PT::AddServer(PT::eServerLobby, c.lobbyServer));
        }
        CKestraneDoc doc;
        ASSERT_TRUE(doc.StartLobbySession(MV::SChallengeData::NewChallenge("bob", "Vale", "#Vale", 1), c.text,
                                          nullptr, nullptr));
        EXPECT_EQ(doc.GetSessionKind(), MV::kSessionGame);
        EXPECT_EQ(doc.GetServerPlayData()->m_server.GetHost(), c.host);
        EXPECT_EQ(doc.GetServerPlayData()->m_server.GetPort(), c.port);
        // The channel does come from the text, which shows that the text was read and that just
        // the kind and the server were replaced.
        EXPECT_EQ(doc.GetGameChannel(), "#g7");
        doc.EndSession();
    }
    PT::ResetServerTableForTest();
}

// The game's questions about the session: where it is served and which board was agreed; nothing
// without a session.
TEST(KestraneDoc, TheSessionAnswersItsServerAndBoard) {
    orbtest::DataEnv env;
    PT::ResetServerTableForTest();
    ASSERT_TRUE(PT::AddServer(PT::eServerLobby, "chat.example:6700"));
    CKestraneDoc doc;
    EXPECT_EQ(doc.GetServerAddress(), nullptr);
    EXPECT_EQ(doc.GetBoardParameter(), 0);

    auto challenge = MV::SChallengeData::NewChallenge("bob", "Vale", "#Vale", 1);
    // A layout of 2 differs from both the 0 returned without a session and the 1 expected from the
    // trainer session below, so each answer can be told apart.
    challenge->m_layout = 2;
    ASSERT_TRUE(doc.StartLobbySession(std::move(challenge), "alice bob x 1 #g7 1", nullptr, nullptr));
    ASSERT_NE(doc.GetServerAddress(), nullptr);
    // Compares addresses, not contents: the getter must return the session's own server record and
    // not a copy.
    EXPECT_EQ(doc.GetServerAddress(), &doc.GetServerPlayData()->m_server);
    EXPECT_EQ(doc.GetServerAddress()->GetHost(), "chat.example");
    EXPECT_EQ(doc.GetBoardParameter(), 2);

    // Started while the lobby session is still running, so SetSession has to clear the first
    // session's records before it takes the new ones.
    doc.StartTrainerSession("scenario3.map");
    ASSERT_NE(doc.GetServerAddress(), nullptr);
    // A trainer session has no network server; its scenario path is found in the host's place.
    EXPECT_EQ(doc.GetServerAddress()->GetHost(), "scenario3.map");
    EXPECT_EQ(doc.GetBoardParameter(), 1);
    doc.EndSession();
    EXPECT_EQ(doc.GetServerAddress(), nullptr);
    EXPECT_EQ(doc.GetBoardParameter(), 0);
    PT::ResetServerTableForTest();
}

// Follows one document through a lobby game, a refused launch, a trainer game and a log viewer
// session, checking the log file's name and the records' ownership on the way.
TEST(KestraneDoc, ASessionSwitchesTheLogAndBackAndOwnsItsRecords) {
    orbtest::DataEnv env;
    const std::string logs = env.MakeTree("logs", {});
    SetDataDirName(MV::kGDirLogs, logs);
    // Opens a lobby log first, so that the session has a file to switch away from.
    TheLogStream().SetFileName("Lobby", logs);
    PT::AddServer(PT::eServerLobby, "chat.example:6700");
    std::string lobbyLog;
    {
        CKestraneDoc doc;
        // The answers without a session differ by getter: 0 for the kind, -1 for the map kind and
        // "(null)" for the descriptor text.
        EXPECT_EQ(doc.GetSessionKind(), 0);
        EXPECT_EQ(doc.GetServerPlayDataText(), "(null)");
        EXPECT_EQ(doc.GetChallengeMapKind(), -1);
        EXPECT_EQ(doc.GetOpponentName(), "");

        // The launch text names another host: the session still goes to the lobby server of the table.
        auto challenge = MV::SChallengeData::NewChallenge("bob", "Vale", "#Vale", 1);
        PT::SPlayerStats mine, theirs;
        theirs.rating = 1712;
        ASSERT_TRUE(
            doc.StartLobbySession(std::move(challenge), "alice bob evil.example 9999 #g7 1", &mine, &theirs));
        EXPECT_EQ(doc.GetSessionKind(), MV::kSessionGame);
        EXPECT_EQ(doc.GetServerPlayData()->m_server.GetHost(), "chat.example");
        EXPECT_EQ(doc.GetServerPlayData()->m_server.GetPort(), 6700u);
        EXPECT_EQ(doc.GetGameChannel(), "#g7");
        EXPECT_EQ(doc.GetChallengeData()->m_state, MV::kChallengePlaying);
        EXPECT_EQ(doc.GetChallengeData()->m_sl, "bob");
        // The cast turns the challenge pointer into its option source base, so that both sides of
        // the comparison have the same type.
        EXPECT_EQ(GetNinjaManager(), static_cast<const PT::INinjaManager*>(doc.GetChallengeData()));
        ASSERT_NE(doc.GetPersonStats(1), nullptr);
        // Index 1 holds the opponent's statistics. The value set on the local record above must
        // arrive in the document's copy.
        EXPECT_EQ(doc.GetPersonStats(1)->rating, 1712);
        EXPECT_NE(TheLogStream().FileName().find("Game"), std::string::npos);
        doc.EndSession();
        EXPECT_EQ(doc.GetSessionKind(), 0);
        EXPECT_NE(TheLogStream().FileName().find("Lobby"), std::string::npos);
        EXPECT_NE(GetNinjaManager(), nullptr); // the local source again

        // An unreadable launch text starts nothing.
        EXPECT_FALSE(doc.StartLobbySession(MV::SChallengeData::NewChallenge("bob", "Vale", "#Vale", 1),
                                           "alice bob", nullptr, nullptr));
        EXPECT_EQ(doc.GetSessionKind(), 0);

        doc.StartTrainerSession("scenario1.map");
        EXPECT_EQ(doc.GetSessionKind(), MV::kSessionTrainer);
        EXPECT_EQ(doc.GetGameChannel(), "#tr");
        EXPECT_NE(TheLogStream().FileName().find("Trainer"), std::string::npos);
        doc.EndSession();
        // Remembered here because the viewer session below switches the log to another file, while
        // the text checked at the end is in this one.
        lobbyLog = TheLogStream().FileName();

        // A log viewer's records stay its own: the document only forgets them.
        auto play = std::make_unique<MV::SServerPlayData>(MV::kSessionLogViewer, "log.txt", "#lv");
        auto record = std::make_unique<MV::SChallengeData>();
        // These second owners stand for the log viewer. Two owners of one record work here because
        // ClearSession releases a viewer session's records; if it deleted them, they would be
        // destroyed twice.
        std::unique_ptr<MV::SServerPlayData> keptPlay(play.get());
        std::unique_ptr<MV::SChallengeData> keptRecord(record.get());
        doc.SetSession(std::move(record), std::move(play), nullptr, nullptr);
        EXPECT_EQ(doc.GetSessionKind(), MV::kSessionLogViewer);
        doc.ClearSession();
        EXPECT_EQ(doc.GetSessionKind(), 0);
        EXPECT_EQ(keptPlay->m_channel, "#lv"); // still alive
    }
    TheLogStream().flush();
    std::ifstream lobby(lobbyLog);
    std::stringstream text;
    text << lobby.rdbuf();
    // EndSession writes this line both before and after it switches files; the one found here is
    // from after the switch.
    EXPECT_NE(text.str().find("--------- Returning to Lobby -----------"), std::string::npos);
    PT::ResetServerTableForTest();
}

TEST(KestraneDoc, OptionsAreComparedOnlyWithARemotePeerAndNameTheSideThatHasThem) {
    orbtest::DataEnv env;
    // The warning's second line comes from this dictionary entry, so the test supplies a text it
    // can expect word for word.
    MessageDictionary().Set("NinjaDiff") = "Options differ.";
    plat::ScriptedPresenter presenter;
    // While the scope lasts, message boxes go to the scripted presenter, where they can be
    // counted.
    plat::PresenterScope scope(presenter);
    struct SCase {
        const char* what;
        int kind;
        uint32_t local, remote;
        std::string warning; // empty: none
    };
    // A warning names the player whose side has the option: "Rowan" for the local word, "bob" for
    // the remote one. The trainer row has different words too but expects no warning, because
    // CompareOptions stops at the session kind.
    const SCase cases[] = {
        {"game, same options", MV::kSessionGame, kOptNoTerrain, kOptNoTerrain, ""},
        {"game, only the local player", MV::kSessionGame, kOptNoTerrain, 0,
         "We Have Prevented an OOS!\nOptions differ.\nRowan's powers:\n  Config/NoTerrain = 1"},
        {"game, only the opponent", MV::kSessionGame, 0, kOptNoTerrain,
         "We Have Prevented an OOS!\nOptions differ.\nbob's powers:\n  Config/NoTerrain = 1"},
        {"replay, only the local player", MV::kSessionLogViewer, kOptNoTerrain, 0,
         "We Have Prevented an OOS!\nOptions differ.\nRowan's powers:\n  Config/NoTerrain = 1"},
        {"trainer: no peer", MV::kSessionTrainer, kOptNoTerrain, 0, ""},
    };
    for (const SCase& c : cases) {
        CKestraneDoc doc;
        doc.SetCredentials("Rowan", "pw", "");
        auto play =
            c.kind == MV::kSessionGame
                ? std::make_unique<MV::SServerPlayData>("Rowan bob 127.0.0.1 6667 #gc1 1")
                : std::make_unique<MV::SServerPlayData>(static_cast<MV::EnumSessionKind>(c.kind), "x", "#x");
        // The game's text already names "bob" as the opponent; a descriptor built from a kind has
        // no such text, so the name is set by hand.
        if (c.kind != MV::kSessionGame)
            play->m_opponentName = "bob";
        auto challenge = std::make_unique<MV::SChallengeData>("bob", "Vale", "#gc1", 0, 0);
        // SetSession takes the owning pointers away, so plain ones are kept for setting the
        // options and for deleting the viewer's records.
        MV::SChallengeData* record = challenge.get();
        MV::SServerPlayData* keptPlay = play.get();
        doc.SetSession(std::move(challenge), std::move(play), nullptr, nullptr);
        // Set after SetSession on purpose: for the trainer row it copies the local options over
        // the opponent's, which would wipe out a difference set earlier.
        record->m_options[record->LocalSlot()] = c.local;
        record->m_options[1 - record->LocalSlot()] = c.remote;
        orbtest::ChatLines chat;
        // The presenter is shared by the rows, so boxes from the previous one must go before they
        // are counted.
        presenter.Clear();
        EXPECT_EQ(doc.CompareOptions(&chat), c.warning) << c.what;
        EXPECT_EQ(chat.lines.size(), c.warning.empty() ? 0u : 1u) << c.what;
        EXPECT_EQ(presenter.Boxes().size(), c.warning.empty() ? 0u : 1u) << c.what;
        // ClearSession has to run before the deletes, since it reads the kind from the descriptor
        // and compares the challenge with the option source. Afterwards the document holds neither
        // record, so its destructor does not touch them.
        if (c.kind == MV::kSessionLogViewer) {
            // The viewer owns its records.
            doc.ClearSession();
            delete keptPlay;
            delete record;
        }
    }
    // The dictionary is shared beyond this test, so the entry added at the start is taken out
    // again.
    MessageDictionary().GetEntries().erase("NinjaDiff");
}

} // namespace
