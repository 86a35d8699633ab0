#include "kestrane/ksui/lobby/lobby_view.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "mirovane/mvimage/image_arch.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "platform/core/archive.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "platform/ui/dc.h"
#include "pombrel/pblobby/lobby_testing.h"
#include "pombrel/pblobby/local_chat.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"

namespace {

// The screens around the lobby: stand-ins that only count being entered.
class StandIn : public IKSSwapVw {
public:
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
};

// A lobby view in a frame on a recorded transport: alice in a lobby of realms whose persons and verbs the
// test feeds in.
class LobbyViewTest : public orbtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        PT::SetDispatcher(&wire);
        PT::AddServer(PT::eServerLobby, "127.0.0.1:1");
        doc.SetCredentials("alice", "pw", "hi");
        ASSERT_TRUE(frame.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_CAPTION, "Orbhold"));
        manager = std::make_unique<CKSSwapVwManager>(&doc, &frame, std::make_unique<StandIn>(),
                                                     [](int) { return std::make_unique<StandIn>(); });
        NewLobby();
    }
    void NewLobby() {
        view.reset();
        view = std::make_unique<CKSLobbyView>();
        ASSERT_TRUE(view->Create(kScreenLobby, manager.get()));
        ASSERT_TRUE(view->Initialize());
        presenter.Clear(); // the missing lobby pictures
    }
    void TearDown() override {
        view.reset();
        manager.reset();
        PT::SetDispatcher(nullptr);
        PT::ResetServerTableForTest();
    }

    void Realms(const std::vector<std::string>& channels) {
        PT::CPlaceManager& places = *view->GetMediator()->GetPlaceManager();
        places.OnListStart(PT::CIrcMessage(":srv 321 alice Channel :Users"));
        for (const std::string& c : channels)
            places.OnListEntry(PT::CIrcMessage(":srv 322 alice #" + c + " 2 :" + c + "~d~N,1,0,99999"));
        places.OnListEnd(PT::CIrcMessage(":srv 323 alice :End"));
    }
    // The persons of the entered realm (alice last, as the server lists her).
    void Persons(const std::vector<std::string>& others) {
        PT::CPlace& place = *view->GetMediator()->GetCurrentPlace();
        const std::string channel = place.GetName();
        for (const std::string& name : others)
            place.OnWhoReply(PT::CIrcMessage(":srv 352 alice " + channel + " u h srv " + name +
                                             " H :0 0,1500,1/2/3/4,5,6,7,1/9,0,hey"));
        place.OnWhoReply(PT::CIrcMessage(":srv 352 alice " + channel + " u h srv alice H :0 0,1500"));
        place.OnWhoEnd(PT::CIrcMessage(":srv 315 alice " + channel + " :End"));
    }
    PT::CPerson* Person(const std::string& name) {
        return view->GetMediator()->GetLocalData()->GetPersonManager().Find(name);
    }
    static std::string ChallengeFrom(const std::string& from) {
        auto d = MV::SChallengeData::NewChallenge("alice", "Vale", "#Vale", 1);
        d->m_sl = from;
        d->m_state = MV::kChallengeChal;
        std::ostringstream os;
        d->WriteChallenge(os);
        return os.str();
    }
    bool Sent(const std::string& part) const {
        for (const std::string& line : wire.lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string Chat() const { return view->GetChatDisplay().GetPlainText(); }

    orbtest::WireRecorder wire;
    CKestraneDoc doc;
    plat::Window frame;
    std::unique_ptr<CKSSwapVwManager> manager;
    std::unique_ptr<CKSLobbyView> view;
};

// A lobby whose realm list cannot be asked for: the connection is closed again, which calls back into the
// lobby while it is taken down.
class RefusingWire : public orbtest::WireRecorder {
public:
    bool closed = false;
    bool SendLine(const std::string& text) override {
        lines.push_back(text);
        return false;
    }
    bool Close() override {
        closed = true;
        return true;
    }
};

TEST_F(LobbyViewTest, AFailedStartTakesTheLobbyDownAndIsSafeToTakeDownAgain) {
    RefusingWire refusing;
    PT::SetDispatcher(&refusing);
    view.reset();
    view = std::make_unique<CKSLobbyView>();
    ASSERT_TRUE(view->Create(kScreenLobby, manager.get()));
    EXPECT_FALSE(view->Initialize());
    EXPECT_TRUE(refusing.closed);
    EXPECT_EQ(view->GetMediator(), nullptr);
    EXPECT_EQ(view->GetFsm(), nullptr);
    EXPECT_TRUE(view->Destroy());
    view.reset();
    PT::SetDispatcher(&wire);
}

// The lobby opens the sound device for its window and trims what the last game left in the picture caches;
// when its window goes it releases its sounds, the card pictures and its image sets.
TEST_F(LobbyViewTest, TheLobbyTrimsTheCachesWhenItOpensAndReleasesThemWhenItCloses) {
    view.reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MV::SoundCache().ResetForTest();
    MV::AnimationCache().Adopt("monsters\\7\\7-walk-up.bmp", std::make_unique<CDIB>());
    CCardPictures& pictures = GetCardManager().GetOrAddCardData(412).pictures;
    pictures.art = std::make_unique<CDIB>();
    pictures.cardImage = std::make_unique<CDIB>();
    NewLobby();
    EXPECT_TRUE(IsSoundAvailable());
    EXPECT_EQ(MV::AnimationCache().Size(), 0u);
    EXPECT_EQ(pictures.art, nullptr);
    EXPECT_NE(pictures.cardImage, nullptr);

    MV::ImageArkCache().Adopt("lobby", std::make_unique<MVUI::CImageArk>());
    view.reset();
    EXPECT_FALSE(IsSoundAvailable());
    EXPECT_EQ(pictures.cardImage, nullptr);
    EXPECT_EQ(FindImageArk("lobby"), nullptr);
    MV::SoundCache().ResetForTest();
}

// A game a stopped client of alice left unfinished: once the lobby is up she is asked whether to go back to
// it. Yes starts that game's session again, taken up from its log; no leaves her in the lobby and is not
// asked again. A game left too long ago, or one that ended, is not offered.
TEST_F(LobbyViewTest, AGameAStoppedClientLeftIsOfferedOnceTheLobbyIsUp) {
    namespace fs = std::filesystem;
    const SLockstepLog recorded = RecordLockstepLog(41, 2);
    ASSERT_EQ(recorded.redName, "alice");
    const size_t result = recorded.text.find("G_42_");
    const std::string unfinished = recorded.text.substr(0, recorded.text.rfind("\r\n", result) + 2);
    const std::string folder = GetDataDir(MV::kGDirLogs, kDirBranch);
    fs::create_directories(folder);
    const std::string path = folder + "/Game01.txt";
    const auto write = [&](const std::string& text, std::chrono::minutes age) {
        orbtest::WriteFile(path, text);
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    };
    const struct {
        const char* name;
        std::string text;
        std::chrono::minutes age;
        int answer; // 0: not asked
    } cases[] = {
        {"left too long ago", unfinished, std::chrono::minutes(120), 0},
        {"a game that ended", recorded.text, std::chrono::minutes(1), 0},
        {"refused", unfinished, std::chrono::minutes(1), plat::IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text, c.age);
        NewLobby();
        if (c.answer != 0)
            presenter.Script({c.answer});
        loop.DrainPosted();
        EXPECT_EQ(presenter.Boxes().size(), c.answer == 0 ? 0u : 1u);
        EXPECT_EQ(doc.GetServerPlayData(), nullptr);
        EXPECT_TRUE(doc.GetResumeLog().empty());
        presenter.Clear();
    }
    // Refused once, not asked again while the program runs.
    NewLobby();
    loop.DrainPosted();
    EXPECT_TRUE(presenter.Boxes().empty());

    // The same game in a newer log (a client took it up and stopped again): a log not offered yet.
    const std::string again = folder + "/Game02.txt";
    orbtest::WriteFile(again, unfinished);
    NewLobby();
    presenter.Script({plat::IDYES});
    loop.DrainPosted();
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_NE(presenter.Boxes()[0].text.find("alice - bob, #gc1"), std::string::npos)
        << presenter.Boxes()[0].text;
    ASSERT_NE(doc.GetServerPlayData(), nullptr);
    EXPECT_EQ(doc.GetSessionKind(), MV::kSessionGame);
    EXPECT_EQ(doc.GetServerPlayData()->m_opponentName, "bob");
    EXPECT_EQ(doc.GetServerPlayData()->m_channel, "#gc1");
    EXPECT_TRUE(doc.GetServerPlayData()->m_localIsRed);
    EXPECT_EQ(doc.GetResumeLog(), again);
    EXPECT_EQ(manager->GetCurrentIndex(), kScreenGame);
    // Back in the lobby (the game could not be taken up after all): it is not offered a second time.
    doc.EndSession();
    presenter.Clear();
    NewLobby();
    loop.DrainPosted();
    EXPECT_TRUE(presenter.Boxes().empty());
    doc.ClearSession();
    EXPECT_TRUE(doc.GetResumeLog().empty()) << "a new session forgets the game to take up";
}

TEST_F(LobbyViewTest, TheStoredRealmIsEnteredOrTheFirstWhenItIsGone) {
    struct Case {
        const char* stored;
        const char* entered;
    };
    for (const Case& c : {Case{"Moor", "Moor"}, Case{"Gone", "Ash"}, Case{"", "Ash"}}) {
        NewLobby();
        doc.SetLastRealm(c.stored);
        Realms({"Ash", "Moor"});
        ASSERT_NE(view->GetMediator()->GetCurrentPlace(), nullptr) << c.stored;
        EXPECT_EQ(view->GetMediator()->GetCurrentPlace()->GetTitle(), c.entered) << c.stored;
        EXPECT_EQ(view->GetRealmChooser().GetLBText(view->GetRealmChooser().GetCurSel()), c.entered);
        Persons({"bob"});
        EXPECT_EQ(doc.GetLastRealm(), c.entered);
        EXPECT_NE(Chat().find(std::string("You have entered ") + c.entered + "."), std::string::npos);
    }
}

// The server ended the session because the account logged in again elsewhere (the player was told so in a
// box): the lobby does not stay on show as if it were still connected, but goes back to the contents page,
// from where the player may enter it again. A challenge being pondered closes unanswered first, and the
// lobby goes once its dialog has returned.
TEST_F(LobbyViewTest, ASessionEndedByANewLoginLeavesTheLobbyForTheContentsPage) {
    for (const bool pondering : {false, true}) {
        SCOPED_TRACE(pondering ? "while a challenge is pondered" : "idle");
        ASSERT_TRUE(manager->SwitchTo(kScreenSplash, false));
        NewLobby();
        Realms({"Vale"});
        Persons({"bob"});
        wire.lines.clear();
        if (pondering) {
            bool ended = false;
            view->SetPonderRunner([&](MV::SChallengeData&, CKSLobbyView::SOpenDialog& open) {
                open.end = [&](int) { ended = true; };
                view->SendMessage(PT::kMsgSessionEnded);
                EXPECT_TRUE(ended) << "the ponder dialog is closed";
                loop.DrainPosted();
                EXPECT_EQ(manager->GetCurrentIndex(), kScreenSplash) << "the lobby waits for its dialog";
                return MV::kPonderAccept; // what the dialog itself says no longer counts
            });
            view->GetFsm()->OnChal("bob", ChallengeFrom("bob"));
            EXPECT_TRUE(ended);
            EXPECT_FALSE(Sent("ACPT"));
        } else {
            view->SendMessage(PT::kMsgSessionEnded);
        }
        loop.DrainPosted();
        EXPECT_EQ(manager->GetCurrentIndex(), kScreenContents);
    }
}

TEST_F(LobbyViewTest, ARealmListWithoutRealmsReturnsToTheContents) {
    Realms({});
    EXPECT_EQ(manager->GetCurrentIndex(), kScreenSplash);
    loop.DrainPosted();
    EXPECT_EQ(manager->GetCurrentIndex(), kScreenContents);
}

// The challenger leaves (3) or withdraws (5) while alice ponders: the dialog ends with that code.
TEST_F(LobbyViewTest, APonderDialogEndedFromOutside) {
    for (int code : {MV::kPonderNoAnswer, MV::kPonderWithdrawn}) {
        SCOPED_TRACE(code);
        Realms({"Vale"});
        Persons({"bob", "carol"});
        wire.lines.clear();
        int answered = -1;
        view->SetPonderRunner([&](MV::SChallengeData& record, CKSLobbyView::SOpenDialog& open) {
            EXPECT_TRUE(view->IsPonderOpen());
            bool ended = false;
            open.end = [&](int) { ended = true; };
            // Another person leaving closes nothing.
            EXPECT_FALSE(view->iWithdrawn("carol", code));
            if (code == MV::kPonderNoAnswer)
                view->RemovePerson(*Person("bob"));
            else
                view->GetFsm()->OnCluck("bob", "");
            EXPECT_TRUE(ended);
            answered = record.m_state;
            return MV::kPonderAccept; // what the dialog itself says no longer counts
        });
        view->GetFsm()->OnChal("bob", ChallengeFrom("bob"));
        EXPECT_NE(answered, -1);
        EXPECT_FALSE(view->IsPonderOpen());
        EXPECT_NE(Chat().find("bob has withdrawn the challenge."), std::string::npos);
        EXPECT_EQ(view->GetFsm()->GetState(), MV::kChallengeIdle);
        EXPECT_FALSE(Sent("ACPT"));
        // Withdrawn: declined as CLUCK; gone: nothing sent.
        EXPECT_EQ(Sent("DCLN"), code == MV::kPonderWithdrawn);
    }
}

TEST_F(LobbyViewTest, ANestedPonderDialogGivesTheSlotBackToTheOneItInterrupted) {
    Realms({"Vale"});
    Persons({"bob", "carol"});
    int depth = 0;
    bool outerEnded = false;
    view->SetPonderRunner([&](MV::SChallengeData&, CKSLobbyView::SOpenDialog& open) {
        if (depth++ > 0)
            return MV::kPonderDecline;
        open.end = [&](int) { outerEnded = true; };
        auto inner = MV::SChallengeData::NewChallenge("alice", "Vale", "#Vale", 1);
        inner->m_sl = "carol";
        view->iPDM(*inner);
        // The outer dialog is open again and bob's withdrawal still reaches it.
        EXPECT_TRUE(view->IsPonderOpen());
        EXPECT_TRUE(view->iWithdrawn("bob", MV::kPonderWithdrawn));
        EXPECT_TRUE(outerEnded);
        return MV::kPonderAccept;
    });
    view->GetFsm()->OnChal("bob", ChallengeFrom("bob"));
    EXPECT_EQ(depth, 2);
    EXPECT_TRUE(outerEnded);
    EXPECT_FALSE(view->IsPonderOpen());
    EXPECT_FALSE(Sent("ACPT"));
}

TEST_F(LobbyViewTest, ThePersonChallengedLeavesAndHasAbsconded) {
    Realms({"Vale"});
    Persons({"bob", "carol"});
    view->GetPersonList().SelectRow(view->GetPersonList().FindPerson(Person("bob")));
    EXPECT_EQ(view->GetChallengeButton().GetCaption(), "Challenge bob");
    view->SetComposeRunner([](MV::SChallengeData&, CKSLobbyView::SOpenDialog&) { return MV::kDialogSend; });
    view->OnChallengePressed();
    ASSERT_EQ(view->GetFsm()->GetState(), MV::kChallengeChal);
    EXPECT_EQ(view->GetChallengeButton().GetCaption(), "Withdraw Challenge");
    EXPECT_TRUE(Sent("CHAL"));

    EXPECT_FALSE(view->RemovePerson(*Person("carol")));
    EXPECT_EQ(view->GetFsm()->GetState(), MV::kChallengeChal);
    presenter.Clear();
    EXPECT_TRUE(view->RemovePerson(*Person("bob")));
    EXPECT_EQ(view->GetFsm()->GetState(), MV::kChallengeIdle);
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_NE(presenter.Boxes().back().text.find("bob has absconded."), std::string::npos);
    // Bob was selected: his row went and nobody is selected now.
    EXPECT_EQ(view->GetMediator()->GetSelectedPerson(), nullptr);
    EXPECT_EQ(view->GetPersonList().FindPerson(Person("bob")), -1);
}

TEST_F(LobbyViewTest, TogglesFollowTheSelection) {
    Realms({"Vale"});
    Persons({"bob"});
    view->UpdateControls();
    EXPECT_TRUE(view->GetCaptions().empty());
    view->GetPersonList().SelectRow(view->GetPersonList().FindPerson(Person("bob")));
    EXPECT_EQ(view->GetCaptions(), (std::vector<std::string>{"Whisper to bob", "Mute bob"}));
    view->OnToggle(150); // mute bob
    EXPECT_TRUE(Person("bob")->HasLocalFlags(PT::kLocalMuted));
    EXPECT_TRUE(view->iIsMuted("bob"));
    view->GetPersonList().SelectRow(view->GetPersonList().FindPerson(Person("alice")));
    EXPECT_EQ(view->GetCaptions(),
              (std::vector<std::string>{"Decline all challenges", "Away from keyboard"}));
    EXPECT_EQ(view->GetChallengeButton().GetLook(), 0);
}

// The colour of state picture i in the test's archive.
COLORREF StateColour(int i) {
    return RGB(250, static_cast<uint8_t>(20 * i + 5), 130);
}

// A person's row shows the state picture of its flags (state n is picture n - 1; no flags, none).
TEST_F(LobbyViewTest, PersonRowsShowTheStatePictureOfTheirFlags) {
    MVUI::CImageArch states;
    std::vector<uint32_t> ids;
    for (uint32_t id = 0; id < 9; ++id)
        ids.push_back(id);
    states.CreateFromIds(32, 32, MVUI::ILC_COLOR32, ids);
    for (int i = 0; i < 9; ++i) {
        std::vector<uint8_t>& pixels = states.GetImageList().Pixels(i);
        const COLORREF c = StateColour(i);
        for (size_t at = 0; at + 3 < pixels.size(); at += 4) {
            pixels[at] = GetBValue(c);
            pixels[at + 1] = GetGValue(c);
            pixels[at + 2] = GetRValue(c);
            pixels[at + 3] = 255;
        }
    }
    plat::Archive ar;
    states.Serialize(ar);
    const auto bytes = ar.TakeBuffer();
    std::filesystem::create_directories(home + "/bin/images/lobby");
    orbtest::DataEnv::WriteFile(home + "/bin/images/lobby/states_09x32x04.nia",
                                std::string(bytes.begin(), bytes.end()));
    FlushImageArks();
    CLobbyListCtrl& list = view->GetPersonList();
    list.Initialise();                      // takes the lists of the archive just written
    list.MoveWindow(CRect(0, 0, 200, 120)); // without the screen layout the list has no size
    ASSERT_NE(list.GetImageLists().third, nullptr);

    Realms({"Vale"});
    Persons({"bob"});
    PT::CPerson* bob = Person("bob");
    PT::CPerson* alice = Person("alice");
    ASSERT_NE(bob, nullptr);
    ASSERT_NE(alice, nullptr);
    struct Case {
        int32_t state;
        int32_t local;
        int picture; // -1: none
    };
    const Case cases[] = {
        {0, 0, -1},
        {PT::kStateDeclineAll, 0, 0},
        {PT::kStateAway, 0, 1},
        {PT::kStateAway, PT::kLocalMuted, 5},
    };
    auto shownStates = [&] {
        plat::ImageDC dc(list.GetClientRect().Size(), RGB(1, 1, 1));
        list.RenderInto(dc);
        std::set<int> shown;
        for (int y = 0; y < dc.Size().cy; ++y)
            for (int x = 0; x < dc.Size().cx; ++x)
                for (int i = 0; i < 9; ++i)
                    if (dc.GetPixel(x, y) == StateColour(i))
                        shown.insert(i);
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        for (int32_t bit : {PT::kStateDeclineAll, PT::kStateAway})
            bob->SetStateBits(bit, (c.state & bit) != 0);
        bob->SetLocalFlags(PT::kLocalMuted, (c.local & PT::kLocalMuted) != 0);
        list.UpdatePersonState(bob);
        // Alice has no flags: only bob's row can show a state picture.
        EXPECT_EQ(shownStates(), c.picture < 0 ? std::set<int>{} : std::set<int>{c.picture});
    }
    // Without the archive's lists (the lobby going) the rows show no pictures.
    list.ReleaseImages();
    EXPECT_EQ(shownStates(), std::set<int>{});
    FlushImageArks();
}

// Another person's line comes in that person's palette colour; every one of them reads on the chat display,
// and the colours that read already are shown as they are.
TEST_F(LobbyViewTest, EveryPaletteColourOfAChatLineReadsOnTheChatDisplay) {
    auto* edit = qobject_cast<QTextEdit*>(view->GetChatDisplay().Widget());
    ASSERT_NE(edit, nullptr);
    const QColor ground = edit->palette().color(QPalette::Base);
    const COLORREF background = RGB(ground.red(), ground.green(), ground.blue());
    int kept = 0;
    for (size_t i = 0; i < PT::DefaultPalette().size(); ++i) {
        const COLORREF colour = PT::DefaultPalette()[i];
        const std::string text = "line " + std::to_string(i);
        view->ShowChatLine("bob", text, colour);
        const int at = edit->toPlainText().lastIndexOf(QString::fromStdString(text));
        ASSERT_GE(at, 0) << text;
        QTextCursor cursor(edit->document());
        cursor.setPosition(at + 1);
        const QColor shownColour = cursor.charFormat().foreground().color();
        const COLORREF shown = RGB(shownColour.red(), shownColour.green(), shownColour.blue());
        EXPECT_GE(ContrastRatio(shown, background), 4.5) << text;
        if (ContrastRatio(colour, background) >= 4.5) {
            EXPECT_EQ(shown, colour) << text;
            ++kept;
        }
    }
    EXPECT_GT(kept, 0);
}

TEST_F(LobbyViewTest, WithoutTheEnginesEveryAnswerIsNeutral) {
    view->Destroy();
    view->Destroy(); // twice is harmless
    MV::SChallengeData record;
    EXPECT_EQ(view->iCDM(record), MV::kDialogCancel);
    EXPECT_EQ(view->iPDM(record), MV::kDialogCancel);
    EXPECT_FALSE(view->iIsMuted("bob"));
    EXPECT_FALSE(view->iIsPresent("bob"));
    EXPECT_EQ(view->iLocalLogin(), "");
    EXPECT_EQ(view->iLocalStateBits(), 0);
    EXPECT_EQ(view->iNewChallengeData(), nullptr);
    EXPECT_FALSE(view->iSend("bob", "CHAL", "x"));
    EXPECT_FALSE(view->iWithdrawn("bob", 3));
    view->OnChallengePressed();
    view->OnToggle(149);
    view->UpdateControls();
}

TEST_F(LobbyViewTest, TheTagHotSpotEditsOnlyThePlayersOwnTag) {
    Realms({"Vale"});
    Persons({"bob"});
    int opened = 0;
    std::string shown;
    struct SEdit {
        int answer;
        std::string typed;
    } edit{plat::IDCANCEL, ""};
    view->SetTagEditRunner([&](std::string& text) {
        ++opened;
        shown = text;
        text = edit.typed;
        return edit.answer;
    });
    const std::string before = doc.GetTag();
    const CPoint tagSpot(100, 470);

    // Another person selected: nothing opens.
    view->GetPersonList().SelectRow(view->GetPersonList().FindPerson(Person("bob")));
    EXPECT_TRUE(view->OnHotSpot(tagSpot));
    EXPECT_EQ(opened, 0);

    // Oneself selected: cancelling changes nothing.
    view->GetPersonList().SelectRow(view->GetPersonList().FindPerson(Person("alice")));
    Person("alice")->SetBrag("old words");
    edit = {plat::IDCANCEL, "never kept"};
    wire.lines.clear();
    EXPECT_TRUE(view->OnHotSpot(tagSpot));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown, "old words");
    EXPECT_EQ(doc.GetTag(), before);
    EXPECT_EQ(Person("alice")->GetBrag(), "old words");
    EXPECT_FALSE(Sent("never"));

    // OK: the document's tag (with its prefix) becomes the person's and is announced.
    edit = {plat::IDOK, "new words"};
    EXPECT_TRUE(view->OnHotSpot(tagSpot));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(doc.GetTag(), CKestraneDoc::GetTagPrefix() + "new words");
    EXPECT_EQ(Person("alice")->GetBrag(), doc.GetTag());
    // Announced to the realm, escaped for the transport.
    EXPECT_TRUE(Sent("BRAG #Vale :" + CKestraneDoc::GetTagPrefix().substr(0, 2))) << wire.lines.size();
    EXPECT_TRUE(Sent("new_words"));
}

TEST_F(LobbyViewTest, TheLinkHotSpotsAndTheVendorAdvert) {
    std::vector<std::string> links;
    view->SetLinkOpener([&](const std::string& name) {
        links.push_back(name);
        return true;
    });
    SRegistry vendor(std::string(), "Vendor", SRegistry::kCreate);
    struct SCase {
        const char* what;
        CPoint at;
        const char* vendorTitle;
        std::vector<std::string> opened;
    };
    const SCase cases[] = {
        {"Learn", {10, 540}, "", {"Learn"}},
        {"BuyCards", {300, 590}, "", {"BuyCards"}},
        {"advert without a title", {470, 540}, "", {"VendorAd"}},
        {"advert whose window is missing", {798, 591}, "no such window", {"VendorAd"}},
        // The frame is titled "Orbhold": found, so it is brought forward instead of the link.
        {"advert whose window is open", {600, 560}, "orbh", {}},
        {"between the links", {232, 560}, "", {}},
        {"the chat", {400, 300}, "", {}},
    };
    for (const SCase& c : cases) {
        links.clear();
        vendor.SetString("VendorAdTitle", c.vendorTitle);
        view->OnHotSpot(c.at);
        EXPECT_EQ(links, c.opened) << c.what;
    }
}

} // namespace
