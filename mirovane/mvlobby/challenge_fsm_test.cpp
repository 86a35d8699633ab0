/*
 * These tests drive the challenge machine from both ends: verbs go in through a real
 * CIrcDispatcher, while a fake host scripts the dialog answers and records what comes out. A
 * manual event loop moves time by hand and a scripted presenter collects the message boxes, so a
 * time-out needs no waiting. Two tables pair state, sender and verb with the expected reply and
 * end state; the other tests follow whole exchanges, refusals, failed sends, timers and the stored
 * clock. Throughout, alice is the local player, bob her opponent, carol a stranger, and Warden the
 * sender whose server verbs count.
 */
#include "mirovane/mvlobby/challenge_fsm.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <sstream>

#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/pttext/escaper.h"

namespace {

using namespace MV;

// The lobby view as the machine sees it: scripted dialog answers, recorded sends, boxes and launches.
class FakeLobby : public IChallengeFsm, public plat::MessageTarget {
public:
    std::string login = "alice";
    std::string selected = "bob";
    // Presence is kept apart from sending: erasing a login here does not make iSend fail, so the
    // two kinds of failure can be tested one at a time.
    std::set<std::string> present{"alice", "bob", "carol"};
    std::set<std::string> muted;
    int stateBits = 0;
    // What iSend reports. The line is recorded either way, so an entry in sent shows that a send
    // was tried, not that it succeeded.
    bool sendOk = true;
    std::vector<std::string> sent;
    // Answers for the compose dialog and the ponder dialog, taken from the front, one per opened
    // dialog. An answer left in the queue afterwards shows that its dialog did not consume it.
    std::deque<int> cdm, pdm;
    // Runs while a dialog is open (verbs arriving under it).
    std::function<void()> underDialog;
    // Zero means that no withdrawal came in under the current dialog. Dialog_ clears it on opening
    // and looks at it again before it takes a scripted answer.
    int withdrawnCode = 0;
    // Owns the records handed over at launch, next to the server's text, so a test can still read
    // them after the machine has let go of them.
    std::vector<std::pair<std::unique_ptr<SChallengeData>, std::string>> launched;
    int redraws = 0;

    // Does nothing, although the machine's timers are registered on this object. The time-out
    // tests still see their boxes, so a timer's end reaches the machine by another way than this
    // handler.
    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override { return 0; }
    bool iIsMuted(const std::string& l) override { return muted.count(l) != 0; }
    bool iIsPresent(const std::string& l) override { return present.count(l) != 0; }
    std::string iLocalLogin() override { return login; }
    int iLocalStateBits() override { return stateBits; }
    std::string iSelectedLogin() override { return selected; }
    std::unique_ptr<SChallengeData> iNewChallengeData() override {
        return SChallengeData::NewChallenge(selected, "Vale of Ash", "#vale", 1);
    }
    // Stored as one line of target, verb and payload, so a withdrawal sent to bob reads "bob CLUCK
    // bob". The tables compare these lines whole.
    bool iSend(const std::string& target, const std::string& verb, const std::string& payload) override {
        sent.push_back(target + " " + verb + " " + payload);
        return sendOk;
    }
    // The timers hang on this target, which is why the tests ask the loop for them with
    // HasTimer(host.get(), id).
    plat::MessageTarget* iGetHost() override { return this; }
    void iRedraw() override { ++redraws; }
    int iCDM(SChallengeData&) override { return Dialog_(cdm); }
    int iPDM(SChallengeData&) override { return Dialog_(pdm); }
    // Stands in for closing the ponder dialog from outside: the code is only stored here, and the
    // Dialog_ call still on the stack returns it once the injected verb has been handled.
    bool iWithdrawn(const std::string&, int code) override {
        withdrawnCode = code;
        return true;
    }
    bool iLaunchGame(std::unique_ptr<SChallengeData> record, const std::string& text) override {
        launched.emplace_back(std::move(record), text);
        return true;
    }

private:
    // Plays one modal dialog: runs the hook as if verbs arrived while it was open, then returns
    // the withdrawal code if one was set, else the next scripted answer. After a withdrawal the
    // scripted answer stays in the queue.
    int Dialog_(std::deque<int>& answers) {
        withdrawnCode = 0;
        // The hook is taken out before it runs, so it fires for one dialog and not again for a
        // dialog that follows. A hook may therefore install its successor, and the running one
        // stays alive in f meanwhile.
        if (auto f = std::exchange(underDialog, nullptr))
            f();
        if (withdrawnCode != 0)
            return withdrawnCode;
        // With nothing scripted the answer is 2, which is kDialogCancel for the compose dialog and
        // kPonderDecline for the ponder dialog. A test that scripts nothing thus gets a refusal,
        // sent with the reason MANUAL when a challenge is pondered.
        const int a = answers.empty() ? 2 : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
};

// Holds the surroundings of one machine. Tests that run many cases call TearDown and SetUp
// themselves to get a fresh machine, but the loop, the boxes and the dispatcher live on through
// all cases of a test.
class ChallengeFsmTest : public ::testing::Test {
protected:
    // The order of the members matters: they are destroyed from the bottom up, so the machine goes
    // before its host, and both go before the dispatcher, the presenter and the loop.
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope{loop};
    plat::ScriptedPresenter boxes;
    plat::PresenterScope boxScope{boxes};
    PT::CIrcDispatcher dispatcher;
    std::unique_ptr<FakeLobby> host = std::make_unique<FakeLobby>();
    std::unique_ptr<CChallengeFsm> fsm;

    // The dispatcher is installed before the machine is built. The machine starts in
    // kChallengeNone, and the two resets take it through connecting to idle, where most tests
    // begin.
    void SetUp() override {
        PT::SetDispatcher(&dispatcher);
        fsm = std::make_unique<CChallengeFsm>(host.get());
        fsm->ResetToConnecting();
        fsm->ResetToIdle();
    }
    // The machine goes first, while the dispatcher is still installed and the host still exists.
    // The loops over cases rely on this too: they replace the host only after TearDown, since the
    // machine holds a plain pointer to it.
    void TearDown() override {
        fsm.reset();
        PT::SetDispatcher(nullptr);
    }

    // Delivers a verb the way the other client's message would come in: bob's CLUCK becomes
    // "PRIVMSG alice :CLUCK_" and the escaped payload. The dispatcher handles it before Inject
    // returns, dialogs included, so the caller can check the state at once.
    void Verb(const std::string& from, const std::string& verb, const std::string& payload) {
        YDStringList line;
        line << "PRIVMSG " + host->login + " :" + verb + "_" + GetChatEscaper().Escape(payload);
        dispatcher.Inject(from, line);
    }
    // Builds the payload of a CHAL or COUNTER addressed to alice by letting a real record write
    // itself, so the tests need not know the text format. A negative version keeps the record's
    // own, which the machine accepts; 77 is used to force a mismatch.
    static std::string ChalFrom(const std::string& from, int version = -1, int state = kChallengeChal) {
        auto d = SChallengeData::NewChallenge("alice", "Vale of Ash", "#vale", 1);
        d->m_sl = from;
        d->m_state = state;
        if (version >= 0)
            d->m_version = version;
        std::ostringstream os;
        d->WriteChallenge(os);
        return os.str();
    }
    // The login is the challenger whose offer is being accepted, not the sender of the verb: bob
    // accepting alice's challenge sends AcptFrom("alice").
    static std::string AcptFrom(const std::string& login) {
        auto d = SChallengeData::NewChallenge("alice", "Vale of Ash", "#vale", 1);
        d->m_exchange = 1;
        std::ostringstream os;
        d->WriteAccept(os, login);
        return os.str();
    }
    // alice has sent bob a challenge.
    void ToChal() {
        // The action button pressed in idle opens the compose dialog for the selected player. The
        // sent CHAL is cleared at the end, so that index 0 of sent is the first line the test
        // itself causes.
        host->cdm = {kDialogSend};
        fsm->OnChallengeAction();
        ASSERT_EQ(fsm->GetState(), kChallengeChal);
        host->sent.clear();
    }
    void ToAcpt() {
        ToChal();
        // Here alice is the challenger and bob accepts. The opposite direction, where alice
        // accepts and sends ACPT herself, has its own test.
        Verb("bob", "ACPT", AcptFrom("alice"));
        ASSERT_EQ(fsm->GetState(), kChallengeAcpt);
    }
    // bob has challenged alice, and alice has sent him a counter-offer.
    void ToCounter() {
        // Two dialogs open one after the other inside the single Verb call: the ponder dialog
        // answers 4 for a counter-offer, then the compose dialog answers 1 to send it.
        host->pdm = {kPonderCounter};
        host->cdm = {kDialogSend};
        Verb("bob", "CHAL", ChalFrom("bob"));
        ASSERT_EQ(fsm->GetState(), kChallengeCounter);
        host->sent.clear();
    }
    // Boxes pile up over a whole test and are not cleared by SetUp, so only the newest one is
    // looked at; the result is empty when none was shown.
    std::string LastBox() const { return boxes.Boxes().empty() ? std::string() : boxes.Boxes().back().text; }
    // Drops the first words of a line and joins the rest with single spaces: from 1 on, "bob CLUCK
    // bob" gives "CLUCK bob".
    std::string Words(const std::string& s, size_t from) {
        std::istringstream in(s);
        std::string w, out;
        for (size_t i = 0; in >> w; ++i)
            if (i >= from)
                out += (out.empty() ? "" : " ") + w;
        return out;
    }
};

TEST_F(ChallengeFsmTest, ChallengeAcceptedAndLaunched) {
    ToChal();
    // The answer timer runs only while an answer is awaited. The acceptance must replace it with
    // the launch timer; if it were left running, it could end a challenge that is already agreed.
    EXPECT_TRUE(loop.HasTimer(host.get(), kAnswerTimer));
    EXPECT_EQ(fsm->GetStatusText(), "Sending challenge to bob");
    Verb("bob", "ACPT", AcptFrom("alice"));
    EXPECT_EQ(fsm->GetState(), kChallengeAcpt);
    EXPECT_FALSE(loop.HasTimer(host.get(), kAnswerTimer));
    EXPECT_TRUE(loop.HasTimer(host.get(), kLaunchTimer));
    Verb("bob", "PLAY", "alice bob gamehost 4000 #gc1 1"); // only the server may announce a game
    EXPECT_TRUE(host->launched.empty());
    Verb("Warden", "PLAY", "alice carol gamehost 4000 #gc1 1"); // not our peer
    EXPECT_TRUE(host->launched.empty());
    Verb("Warden", "PLAY", "alice bob gamehost 4000 #gc1 1");
    // Three PLAY verbs came in and one launched: the sender must be the server and the text must
    // name the peer. The text reaches the host unchanged, and SServerPlayData reads the channel
    // from it.
    ASSERT_EQ(host->launched.size(), 1u);
    EXPECT_EQ(host->launched[0].first->m_sl, "bob");
    EXPECT_EQ(host->launched[0].second, "alice bob gamehost 4000 #gc1 1");
    EXPECT_EQ(SServerPlayData(host->launched[0].second).m_channel, "#gc1");
    EXPECT_FALSE(loop.HasTimer(host.get(), kLaunchTimer));
    // The launch moves the record into the host, so the machine no longer has one. Its state is
    // not reset by this: the table below still expects kChallengeAcpt after a launch.
    EXPECT_FALSE(fsm->HasChallenge());
}

TEST_F(ChallengeFsmTest, ChallengeReceivedAndAccepted) {
    host->pdm = {kPonderAccept};
    Verb("bob", "CHAL", ChalFrom("bob"));
    ASSERT_EQ(host->sent.size(), 1u);
    // The acceptance goes to two targets in one send, joined by a comma: the challenger and the
    // name made of "#" and the product name. Refusals go to the challenger alone.
    EXPECT_EQ(host->sent[0].substr(0, host->sent[0].find(' ')), "bob,#" + GetProductName());
    // Eleven characters cover the verb, the challenger's login and the start of the next word; the
    // rest of the record is not pinned down here.
    EXPECT_EQ(Words(host->sent[0], 1).substr(0, 11), "ACPT bob va");
    EXPECT_EQ(fsm->GetState(), kChallengeAcpt);
    EXPECT_EQ(fsm->GetPeer(), "bob");
    EXPECT_TRUE(loop.HasTimer(host.get(), kLaunchTimer));
    // No PLAY arrives, so the launch timer runs out after 60 seconds. The player is told, and the
    // machine must be idle with no timer left behind.
    loop.AdvanceTime(60 * 1000);
    EXPECT_EQ(LastBox(), "The game could not be started.");
    EXPECT_TRUE(fsm->IsIdle());
    EXPECT_EQ(loop.TimerCount(), 0u);
}

// The rows bear out a few rules. A CHAL outside idle is refused as busy. A COUNTER from anyone but
// the current peer gets WRONG_SENDER; from the peer it is pondered while a challenge is waiting,
// and refused as busy under a dialog or once a game is agreed. RESTART from Warden leads to idle
// from every setup, and from bob it changes nothing.
TEST_F(ChallengeFsmTest, VerbsFromPeerAndStrangers) {
    enum Setup { Connecting, Idle, Chal, Acpt, Pondering, Composing, Amending };
    // In a reply such as "carol DCLN carol CHAL I'M_BUSY 0" the first word is the target and the
    // second the verb; then come the refused login, the state of the refusing machine, the reason
    // and a number. After a ponder dialog the state reads DCLN, because the machine has by then
    // left pondering.
    const struct {
        Setup setup;
        const char* from;
        const char* verb;
        std::string payload;
        int state;        // after the verb (under a dialog: while it is open)
        std::string sent; // the reply, "" for none
    } cases[] = {
        {Connecting, "bob", "CHAL", ChalFrom("bob"), kChallengeConnecting,
         "bob DCLN bob CONNECTING I'M_BUSY 0"},
        {Connecting, "Warden", "RESTART", "", kChallengeIdle, ""},
        {Idle, "bob", "CHAL", ChalFrom("bob"), kChallengeIdle, "bob DCLN bob DCLN MANUAL 0"},
        {Idle, "carol", "COUNTER", ChalFrom("carol"), kChallengeIdle, "carol DCLN carol IDLE WRONG_SENDER 0"},
        {Idle, "Warden", "PLAY", "alice bob h 1 #gc1 1", kChallengeIdle, ""},
        {Idle, "Warden", "RESTART", "", kChallengeIdle, ""},
        {Idle, "bob", "CLUCK", "alice", kChallengeIdle, ""},
        {Idle, "bob", "ACPT", AcptFrom("alice"), kChallengeIdle, ""},
        {Idle, "bob", "DCLN", "alice CHAL MANUAL 0", kChallengeIdle, ""},
        {Idle, "Warden", "TIMEOUT", "alice bob", kChallengeIdle, ""},
        {Chal, "carol", "CHAL", ChalFrom("carol"), kChallengeChal, "carol DCLN carol CHAL I'M_BUSY 0"},
        {Chal, "carol", "COUNTER", ChalFrom("carol"), kChallengeChal, "carol DCLN carol CHAL WRONG_SENDER 0"},
        {Chal, "carol", "ACPT", AcptFrom("alice"), kChallengeChal, ""},
        {Chal, "carol", "DCLN", "alice CHAL MANUAL 0", kChallengeChal, ""},
        {Chal, "bob", "DCLN", "alice CHAL MANUAL 0", kChallengeIdle, ""},
        {Chal, "bob", "CLUCK", "alice", kChallengeChal, ""},
        {Chal, "bob", "COUNTER", ChalFrom("bob", -1, kChallengeCounter), kChallengeIdle,
         "bob DCLN bob DCLN MANUAL 0"},
        {Chal, "bob", "ACPT", AcptFrom("alice"), kChallengeAcpt, ""},
        {Chal, "bob", "PLAY", "alice bob h 1 #gc1 1", kChallengeChal, ""},
        {Chal, "bob", "RESTART", "", kChallengeChal, ""},
        {Chal, "Warden", "RESTART", "", kChallengeIdle, ""},
        {Chal, "Warden", "TIMEOUT", "alice bob", kChallengeIdle, ""},
        {Chal, "Warden", "PLAY", "alice bob h 1 #gc1 1", kChallengeChal, ""},
        {Acpt, "bob", "CHAL", ChalFrom("bob"), kChallengeAcpt, "bob DCLN bob ACPT I'M_BUSY 0"},
        {Acpt, "bob", "ACPT", AcptFrom("alice"), kChallengeAcpt, ""},
        {Acpt, "bob", "DCLN", "alice ACPT MANUAL 0", kChallengeAcpt, ""},
        {Acpt, "Warden", "TIMEOUT", "alice bob", kChallengeAcpt, ""},
        {Acpt, "bob", "COUNTER", ChalFrom("bob", -1, kChallengeCounter), kChallengeAcpt,
         "bob DCLN bob ACPT I'M_BUSY 0"},
        {Acpt, "bob", "CLUCK", "alice", kChallengeAcpt, ""},
        {Acpt, "Warden", "RESTART", "", kChallengeIdle, ""},
        {Pondering, "carol", "CHAL", ChalFrom("carol"), kChallengePondering,
         "carol DCLN carol PONDERING I'M_BUSY 0"},
        {Pondering, "carol", "CLUCK", "alice", kChallengePondering, ""},
        {Pondering, "carol", "COUNTER", ChalFrom("carol"), kChallengePondering,
         "carol DCLN carol PONDERING WRONG_SENDER 0"},
        {Pondering, "bob", "CLUCK", "alice", kChallengePondering, ""},
        {Pondering, "Warden", "RESTART", "", kChallengeIdle, ""},
        {Pondering, "bob", "ACPT", AcptFrom("alice"), kChallengePondering, ""},
        {Pondering, "bob", "DCLN", "alice CHAL MANUAL 0", kChallengePondering, ""},
        {Pondering, "Warden", "PLAY", "alice bob h 1 #gc1 1", kChallengePondering, ""},
        {Pondering, "Warden", "TIMEOUT", "alice bob", kChallengePondering, ""},
        {Composing, "bob", "CLUCK", "alice", kChallengeComposing, ""},
        {Composing, "bob", "ACPT", AcptFrom("alice"), kChallengeComposing, ""},
        {Composing, "Warden", "TIMEOUT", "alice bob", kChallengeComposing, ""},
        {Composing, "carol", "CHAL", ChalFrom("carol"), kChallengeComposing,
         "carol DCLN carol COMPOSING I'M_BUSY 0"},
        {Composing, "Warden", "RESTART", "", kChallengeIdle, ""},
        {Amending, "carol", "CHAL", ChalFrom("carol"), kChallengeAmending,
         "carol DCLN carol AMENDING I'M_BUSY 0"},
        // The rest of the verbs under each dialog, from the peer, a stranger and the server.
        {Composing, "bob", "CHAL", ChalFrom("bob"), kChallengeComposing, "bob DCLN bob COMPOSING I'M_BUSY 0"},
        {Composing, "bob", "COUNTER", ChalFrom("bob"), kChallengeComposing,
         "bob DCLN bob COMPOSING I'M_BUSY 0"},
        {Composing, "carol", "COUNTER", ChalFrom("carol"), kChallengeComposing,
         "carol DCLN carol COMPOSING WRONG_SENDER 0"},
        {Composing, "carol", "CLUCK", "alice", kChallengeComposing, ""},
        {Composing, "carol", "ACPT", AcptFrom("alice"), kChallengeComposing, ""},
        {Composing, "bob", "DCLN", "alice COMPOSING MANUAL 0", kChallengeComposing, ""},
        {Composing, "Warden", "PLAY", "alice bob h 1 #gc1 1", kChallengeComposing, ""},
        {Composing, "bob", "TIMEOUT", "alice bob", kChallengeComposing, ""},
        {Composing, "bob", "RESTART", "", kChallengeComposing, ""},
        {Pondering, "bob", "CHAL", ChalFrom("bob"), kChallengePondering, "bob DCLN bob PONDERING I'M_BUSY 0"},
        {Pondering, "bob", "COUNTER", ChalFrom("bob"), kChallengePondering,
         "bob DCLN bob PONDERING I'M_BUSY 0"},
        {Pondering, "carol", "ACPT", AcptFrom("alice"), kChallengePondering, ""},
        {Pondering, "carol", "DCLN", "alice CHAL MANUAL 0", kChallengePondering, ""},
        {Pondering, "bob", "PLAY", "alice bob h 1 #gc1 1", kChallengePondering, ""},
        {Pondering, "bob", "TIMEOUT", "alice bob", kChallengePondering, ""},
        {Pondering, "bob", "RESTART", "", kChallengePondering, ""},
        {Amending, "bob", "CHAL", ChalFrom("bob"), kChallengeAmending, "bob DCLN bob AMENDING I'M_BUSY 0"},
        {Amending, "bob", "COUNTER", ChalFrom("bob"), kChallengeAmending, "bob DCLN bob AMENDING I'M_BUSY 0"},
        {Amending, "carol", "COUNTER", ChalFrom("carol"), kChallengeAmending,
         "carol DCLN carol AMENDING WRONG_SENDER 0"},
        {Amending, "bob", "CLUCK", "alice", kChallengeAmending, ""},
        {Amending, "bob", "ACPT", AcptFrom("alice"), kChallengeAmending, ""},
        {Amending, "bob", "DCLN", "alice CHAL MANUAL 0", kChallengeAmending, ""},
        {Amending, "Warden", "PLAY", "alice bob h 1 #gc1 1", kChallengeAmending, ""},
        {Amending, "Warden", "TIMEOUT", "alice bob", kChallengeAmending, ""},
        {Amending, "Warden", "RESTART", "", kChallengeIdle, ""},
        {Amending, "bob", "RESTART", "", kChallengeAmending, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " from " + c.from + " in setup " + std::to_string(c.setup));
        TearDown();
        host = std::make_unique<FakeLobby>();
        SetUp();
        // Stays at -1 if the verb was not injected, for instance because the expected dialog did
        // not open.
        int during = -1;
        std::vector<std::string> sentDuring;
        // State and replies are copied at once, while the dialog is still open. Once it returns,
        // the machine goes on to answer the challenge itself, and that would overwrite the state
        // and add a line to sent.
        auto inject = [&] {
            host->sent.clear();
            Verb(c.from, c.verb, c.payload);
            during = fsm->GetState();
            sentDuring = host->sent;
        };
        switch (c.setup) {
        case Connecting:
            fsm->ResetToConnecting();
            inject();
            break;
        case Idle:
            inject();
            break;
        case Chal:
            ToChal();
            inject();
            break;
        case Acpt:
            ToAcpt();
            inject();
            break;
        case Pondering:
            // The outer CHAL from bob opens the ponder dialog, and the row's verb is handled
            // inside it, nested in the first Verb call. The scripted "no answer" only serves to
            // end the dialog afterwards.
            host->underDialog = inject;
            host->pdm = {kPonderNoAnswer};
            Verb("bob", "CHAL", ChalFrom("bob"));
            break;
        case Composing:
            host->underDialog = inject;
            host->cdm = {kDialogCancel};
            fsm->OnChallengeAction();
            break;
        case Amending:
            host->pdm = {kPonderCounter};
            host->cdm = {kDialogCancel};
            Verb("bob", "CHAL", ChalFrom("bob"));
            // the counter-offer dialog opens after the ponder dialog: inject under it
            break;
        }
        if (c.setup == Amending) {
            // Re-run with the verb under the compose dialog of the counter-offer.
            TearDown();
            host = std::make_unique<FakeLobby>();
            SetUp();
            host->pdm = {kPonderCounter};
            host->cdm = {kDialogCancel};
            int dialogs = 0;
            // The first hook runs under the ponder dialog, counts it and puts inject in its place.
            // This works because Dialog_ has already emptied underDialog, so the new hook waits
            // for the next dialog, the compose dialog of the counter-offer.
            host->underDialog = [&] {
                ++dialogs;
                host->underDialog = inject; // the second dialog is the compose dialog
            };
            Verb("bob", "CHAL", ChalFrom("bob"));
            EXPECT_EQ(dialogs, 1);
        }
        EXPECT_EQ(during, c.state);
        EXPECT_EQ(sentDuring.empty() ? std::string() : sentDuring[0], c.sent);
        // At most one reply per verb: a second DCLN for the same challenge would go unnoticed by
        // the comparison above, which looks at the first line only.
        EXPECT_LE(sentDuring.size(), 1u);
    }
}

// The states that wait without a dialog, each with all eight verbs from the peer (bob), from a stranger
// (carol) and, for the server's verbs, from the server: what the machine answers and where it ends.
TEST_F(ChallengeFsmTest, EveryVerbFromEverySenderInTheStatesWithoutADialog) {
    // Connecting and Idle have no peer, so even bob's COUNTER is a WRONG_SENDER there, while in
    // Acpt, where he is the peer, it is refused as busy.
    enum Setup { Connecting, Idle, Chal, Counter, Acpt };
    const std::string play = "alice bob h 1 #gc1 1";
    const struct {
        Setup setup;
        const char* from;
        const char* verb;
        std::string payload;
        int state;
        std::string sent; // the reply, "" for none
        // Rows that leave this out expect no launch. The one row with 1 is Warden's PLAY in Acpt
        // that names both alice and bob.
        size_t launches = 0;
    } cases[] = {
        {Connecting, "carol", "CHAL", ChalFrom("carol"), kChallengeConnecting,
         "carol DCLN carol CONNECTING I'M_BUSY 0"},
        {Connecting, "bob", "COUNTER", ChalFrom("bob"), kChallengeConnecting,
         "bob DCLN bob CONNECTING WRONG_SENDER 0"},
        {Connecting, "bob", "CLUCK", "alice", kChallengeConnecting, ""},
        {Connecting, "bob", "ACPT", AcptFrom("alice"), kChallengeConnecting, ""},
        {Connecting, "bob", "DCLN", "alice CHAL MANUAL 0", kChallengeConnecting, ""},
        {Connecting, "Warden", "PLAY", play, kChallengeConnecting, ""},
        {Connecting, "Warden", "TIMEOUT", "alice bob", kChallengeConnecting, ""},
        {Connecting, "bob", "RESTART", "", kChallengeConnecting, ""},

        {Idle, "carol", "CHAL", ChalFrom("carol"), kChallengeIdle, "carol DCLN carol DCLN MANUAL 0"},
        {Idle, "bob", "COUNTER", ChalFrom("bob"), kChallengeIdle, "bob DCLN bob IDLE WRONG_SENDER 0"},
        {Idle, "carol", "CLUCK", "alice", kChallengeIdle, ""},
        {Idle, "carol", "ACPT", AcptFrom("alice"), kChallengeIdle, ""},
        {Idle, "carol", "DCLN", "alice CHAL MANUAL 0", kChallengeIdle, ""},
        {Idle, "bob", "PLAY", play, kChallengeIdle, ""},
        {Idle, "bob", "TIMEOUT", "alice bob", kChallengeIdle, ""},
        {Idle, "bob", "RESTART", "", kChallengeIdle, ""},

        {Chal, "bob", "CHAL", ChalFrom("bob"), kChallengeChal, "bob DCLN bob CHAL I'M_BUSY 0"},
        {Chal, "carol", "CLUCK", "alice", kChallengeChal, ""},
        {Chal, "carol", "PLAY", play, kChallengeChal, ""},
        {Chal, "bob", "TIMEOUT", "alice bob", kChallengeChal, ""},
        {Chal, "carol", "RESTART", "", kChallengeChal, ""},

        {Counter, "bob", "CHAL", ChalFrom("bob"), kChallengeCounter, "bob DCLN bob COUNTER I'M_BUSY 0"},
        {Counter, "carol", "CHAL", ChalFrom("carol"), kChallengeCounter,
         "carol DCLN carol COUNTER I'M_BUSY 0"},
        // The peer's answering counter-offer opens the ponder dialog; unanswered, it declines.
        {Counter, "bob", "COUNTER", ChalFrom("bob", -1, kChallengeCounter), kChallengeIdle,
         "bob DCLN bob DCLN MANUAL 0"},
        {Counter, "carol", "COUNTER", ChalFrom("carol"), kChallengeCounter,
         "carol DCLN carol COUNTER WRONG_SENDER 0"},
        {Counter, "bob", "CLUCK", "alice", kChallengeCounter, ""},
        {Counter, "carol", "CLUCK", "alice", kChallengeCounter, ""},
        {Counter, "bob", "ACPT", AcptFrom("alice"), kChallengeAcpt, ""},
        {Counter, "carol", "ACPT", AcptFrom("alice"), kChallengeCounter, ""},
        {Counter, "bob", "DCLN", "alice COUNTER MANUAL 0", kChallengeIdle, ""},
        {Counter, "carol", "DCLN", "alice COUNTER MANUAL 0", kChallengeCounter, ""},
        {Counter, "Warden", "PLAY", play, kChallengeCounter, ""},
        {Counter, "bob", "PLAY", play, kChallengeCounter, ""},
        {Counter, "Warden", "TIMEOUT", "alice bob", kChallengeIdle, ""},
        {Counter, "bob", "TIMEOUT", "alice bob", kChallengeCounter, ""},
        {Counter, "Warden", "RESTART", "", kChallengeIdle, ""},
        {Counter, "bob", "RESTART", "", kChallengeCounter, ""},

        {Acpt, "carol", "CHAL", ChalFrom("carol"), kChallengeAcpt, "carol DCLN carol ACPT I'M_BUSY 0"},
        {Acpt, "carol", "COUNTER", ChalFrom("carol"), kChallengeAcpt, "carol DCLN carol ACPT WRONG_SENDER 0"},
        {Acpt, "carol", "CLUCK", "alice", kChallengeAcpt, ""},
        {Acpt, "carol", "ACPT", AcptFrom("alice"), kChallengeAcpt, ""},
        {Acpt, "carol", "DCLN", "alice ACPT MANUAL 0", kChallengeAcpt, ""},
        {Acpt, "Warden", "PLAY", play, kChallengeAcpt, "", 1},
        {Acpt, "Warden", "PLAY", "alice carol h 1 #gc1 1", kChallengeAcpt, ""},
        {Acpt, "bob", "PLAY", play, kChallengeAcpt, ""},
        {Acpt, "carol", "PLAY", play, kChallengeAcpt, ""},
        {Acpt, "bob", "TIMEOUT", "alice bob", kChallengeAcpt, ""},
        {Acpt, "bob", "RESTART", "", kChallengeAcpt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " from " + c.from + " in setup " + std::to_string(c.setup));
        TearDown();
        host = std::make_unique<FakeLobby>();
        SetUp();
        switch (c.setup) {
        case Connecting:
            fsm->ResetToConnecting();
            break;
        case Idle:
            break;
        case Chal:
            ToChal();
            break;
        case Counter:
            ToCounter();
            break;
        case Acpt:
            ToAcpt();
            break;
        }
        host->sent.clear();
        Verb(c.from, c.verb, c.payload);
        // Unlike the table above, this reads the state after Verb has returned, with any dialog
        // closed. A CHAL in Idle therefore ends in Idle: the ponder dialog opened and its default
        // answer declined.
        EXPECT_EQ(fsm->GetState(), c.state);
        EXPECT_EQ(host->sent.empty() ? std::string() : host->sent[0], c.sent);
        EXPECT_LE(host->sent.size(), 1u);
        EXPECT_EQ(host->launched.size(), c.launches);
    }
}

TEST_F(ChallengeFsmTest, WithdrawAndDeclines) {
    ToChal();
    // The same action that composes in idle withdraws while waiting. It only sends CLUCK; the
    // machine keeps waiting, and the peer's DCLN with the reason CLUCK is what ends the challenge.
    fsm->OnChallengeAction(); // withdraw
    ASSERT_EQ(host->sent.size(), 1u);
    EXPECT_EQ(host->sent[0], "bob CLUCK bob");
    EXPECT_EQ(fsm->GetState(), kChallengeChal);

    // The pondering side answers a withdrawal with CLUCK.
    TearDown();
    host = std::make_unique<FakeLobby>();
    SetUp();
    // The CLUCK arrives while alice ponders. The host's iWithdrawn stores the code, Dialog_
    // returns it in place of the default answer, and so the refusal carries CLUCK and not MANUAL.
    host->underDialog = [&] { Verb("bob", "CLUCK", "alice"); };
    Verb("bob", "CHAL", ChalFrom("bob"));
    ASSERT_EQ(host->sent.size(), 1u);
    EXPECT_EQ(host->sent[0], "bob DCLN bob DCLN CLUCK 0");
    EXPECT_TRUE(fsm->IsIdle());

    const struct {
        std::string payload;
        std::string box;
    } declines[] = {
        {"alice COMPOSING I'M_BUSY 0", "bob is busy composing a challenge."},
        {"alice DCLN CLUCK 0", "bob stands still as you withdraw your challenge."},
        {"alice DCLN CANCELED_COUNTER 0", "bob countered your challenge, then cancelled."},
        {"alice IDLE DECLINE_ALL 0", "bob has auto-decline on."},
        {"alice 4 0", "bob None."},
        {"alice IDLE VERSION_MISMATCH 99", "bob's version (99) is not compatible with your version (" +
                                               std::to_string(GetFileVersionNumber()) + ")."},
    };
    // The rows share one machine, so each decline must bring it back to idle: pressed in a waiting
    // state, the action would withdraw and not compose the next challenge.
    for (const auto& d : declines) {
        ToChal();
        Verb("bob", "DCLN", d.payload);
        EXPECT_EQ(LastBox(), d.box) << d.payload;
        EXPECT_TRUE(fsm->IsIdle());
        EXPECT_EQ(loop.TimerCount(), 0u);
    }
}

// These challenges are turned away before the player sees them. One that can be read gets a DCLN
// with its reason; one that cannot be read, or whose state is out of range, is dropped without a
// reply. The number sent with VERSION_MISMATCH is the local version, not the 77 received, so the
// other client can show it.
TEST_F(ChallengeFsmTest, RefusalsWithoutPondering) {
    const struct {
        const char* what;
        std::function<void(FakeLobby&)> arrange;
        std::string payload;
        std::string sent;
    } cases[] = {
        {"declines all", [](FakeLobby& h) { h.stateBits = 1; }, ChalFrom("bob"),
         "bob DCLN bob IDLE DECLINE_ALL 0"},
        {"muted", [](FakeLobby& h) { h.muted = {"bob"}; }, ChalFrom("bob"),
         "bob DCLN bob IDLE YOU'RE_MUTED 0"},
        {"version", [](FakeLobby&) {}, ChalFrom("bob", 77),
         "bob DCLN bob IDLE VERSION_MISMATCH " + std::to_string(GetFileVersionNumber())},
        {"unreadable", [](FakeLobby&) {}, "bob vale -1 N S - 0 4 N 1 0 Vale", ""},
        {"state out of range", [](FakeLobby&) {}, ChalFrom("bob", -1, 12), ""},
    };
    for (const auto& c : cases) {
        TearDown();
        host = std::make_unique<FakeLobby>();
        SetUp();
        c.arrange(*host);
        // An accept is scripted on purpose: if the ponder dialog did open, the answer would leave
        // the queue and an ACPT would go out, and both are checked.
        host->pdm = {kPonderAccept};
        Verb("bob", "CHAL", c.payload);
        EXPECT_EQ(host->sent.empty() ? std::string() : host->sent[0], c.sent) << c.what;
        EXPECT_TRUE(fsm->IsIdle()) << c.what;
        EXPECT_FALSE(fsm->HasChallenge()) << c.what;
        // A refused challenger must not stay behind as the peer, since the peer decides whose
        // later verbs are listened to.
        EXPECT_EQ(fsm->GetPeer(), "") << c.what;
        EXPECT_EQ(host->pdm.size(), 1u) << c.what; // the ponder dialog never opened
    }
    // A counter-offer of another version while waiting declines and leaves the wait.
    ToChal();
    Verb("bob", "COUNTER", ChalFrom("bob", 77, kChallengeCounter));
    // The reply names CHAL, the state in which the counter-offer came in. Leaving the wait also
    // has to stop the answer timer, or a time-out box would follow later.
    EXPECT_EQ(host->sent.at(0),
              "bob DCLN bob CHAL VERSION_MISMATCH " + std::to_string(GetFileVersionNumber()));
    EXPECT_TRUE(fsm->IsIdle());
    EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST_F(ChallengeFsmTest, CounterOfferRoundTrip) {
    ToChal();
    host->pdm = {kPonderCounter};
    host->cdm = {kDialogSend};
    // While alice waits, bob's counter-offer opens the ponder dialog; she counters again and the
    // machine waits once more, now in kChallengeCounter.
    Verb("bob", "COUNTER", ChalFrom("bob", -1, kChallengeCounter));
    EXPECT_EQ(fsm->GetState(), kChallengeCounter);
    ASSERT_EQ(host->sent.size(), 1u);
    EXPECT_EQ(host->sent[0].substr(0, 18), "bob COUNTER alice ");
    EXPECT_TRUE(loop.HasTimer(host.get(), kAnswerTimer));
    // The answer timer lasts 60 seconds: after 59 the machine still waits, and one more second
    // ends the challenge.
    loop.AdvanceTime(59 * 1000);
    EXPECT_EQ(fsm->GetState(), kChallengeCounter);
    loop.AdvanceTime(1000);
    EXPECT_EQ(LastBox(), "Your challenge has timed out.");
    EXPECT_TRUE(fsm->IsIdle());

    // Cancelling the counter-offer declines.
    host->sent.clear();
    host->pdm = {kPonderCounter};
    host->cdm = {kDialogCancel};
    Verb("bob", "CHAL", ChalFrom("bob"));
    ASSERT_EQ(host->sent.size(), 1u);
    // The separate reason lets the other client say that the counter-offer was begun and then
    // cancelled, where MANUAL stands for a plain decline.
    EXPECT_EQ(host->sent[0], "bob DCLN bob DCLN CANCELED_COUNTER 0");
    EXPECT_TRUE(fsm->IsIdle());
}

// A challenge that ends under an open dialog keeps its record until the dialog returns and is not
// answered after it.
TEST_F(ChallengeFsmTest, ChallengeEndingUnderAnOpenDialog) {
    // A plain pointer to the record the dialog is showing. Reading through it after OnPersonLeft
    // checks that the record was set aside and not destroyed while the dialog may still use it.
    const SChallengeData* shown = nullptr;
    host->underDialog = [&] {
        shown = fsm->GetChallenge();
        EXPECT_TRUE(fsm->OnPersonLeft("bob"));
        EXPECT_EQ(shown->m_sl, "bob"); // still alive under the dialog
    };
    // The player's accept comes too late: bob is gone by the time the dialog returns, so no ACPT
    // may be sent and no launch timer started.
    host->pdm = {kPonderAccept};
    Verb("bob", "CHAL", ChalFrom("bob"));
    EXPECT_TRUE(host->sent.empty());
    EXPECT_TRUE(fsm->IsIdle());
    EXPECT_EQ(LastBox(), "bob has absconded.");

    // The same rule for the compose dialog: RESTART ends the challenge under it, and the Send that
    // follows must not bring it back.
    host->underDialog = [&] { Verb("Warden", "RESTART", ""); };
    host->cdm = {kDialogSend};
    fsm->OnChallengeAction();
    EXPECT_TRUE(host->sent.empty());
    EXPECT_TRUE(fsm->IsIdle());
    EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST_F(ChallengeFsmTest, SendingFailures) {
    // The peer has gone before the challenge can be sent, which gets its own box. The host would
    // still have accepted the send, as sendOk is true here.
    host->present.erase("bob");
    host->cdm = {kDialogSend};
    fsm->OnChallengeAction();
    EXPECT_EQ(LastBox(), "bob has left the realm.");
    EXPECT_TRUE(fsm->IsIdle());
    host->present.insert("bob");
    // Now bob is present but the send itself fails, first for alice's CHAL and then for her ACPT.
    // In both cases no answer or game can follow, so the machine must return to idle without
    // starting a timer.
    host->sendOk = false;
    host->cdm = {kDialogSend};
    fsm->OnChallengeAction();
    EXPECT_TRUE(fsm->IsIdle());
    EXPECT_EQ(loop.TimerCount(), 0u);
    host->pdm = {kPonderAccept};
    Verb("bob", "CHAL", ChalFrom("bob"));
    EXPECT_TRUE(fsm->IsIdle());
    EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST_F(ChallengeFsmTest, TimersDieWithTheMachine) {
    ToChal();
    ASSERT_EQ(loop.TimerCount(), 1u);
    fsm.reset();
    EXPECT_EQ(loop.TimerCount(), 0u);
    // Twice the length of the timer: a timer that had outlived the machine would have fired by now
    // and called into a destroyed object.
    loop.AdvanceTime(120 * 1000);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ChallengeFsmTest, SettingsKeepTheClock) {
    host->cdm = {kDialogSend};
    host->selected = "bob";
    // ClockRef hands out the owning pointer itself, so that the clock object can be exchanged for
    // one of another kind. The clock is therefore fetched anew for each later call and not kept in
    // a reference.
    SetClockKind(fsm->ClockRef(), kClockChess);
    fsm->ClockRef()->StoreTime(1800);
    fsm->ClockRef()->StoreBonus(10);
    std::ostringstream os;
    fsm->WriteSettings(3, os);
    // The text is part of the stored format: a time of 1800 and a bonus of 10 on the chess clock
    // are written as "C1800+10".
    EXPECT_EQ(os.str(), "ChallengeFsm:\n{\n  Clock: C1800+10\n}\n");
    CChallengeFsm other(host.get());
    // The word after the section shows that reading stops at its closing brace and leaves the next
    // section to its own reader.
    std::istringstream in(os.str() + "Next:");
    other.ReadSettings(3, in);
    EXPECT_EQ(other.GetClock().GetKind(), kClockChess);
    EXPECT_EQ(other.GetClock().GetTime(), 1800);
    std::string next;
    in >> next;
    EXPECT_EQ(next, "Next:");
    // Another section's heading must stay in the stream: ReadSettings looks at it, finds it is not
    // its own and leaves it, so the next read still yields "LocalChat:".
    std::istringstream foreign("LocalChat:\n{\n}\n");
    other.ReadSettings(3, foreign);
    foreign >> next;
    EXPECT_EQ(next, "LocalChat:");
}

} // namespace
