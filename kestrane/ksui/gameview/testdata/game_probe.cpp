// orbhold-game-probe: the program's game screen as the lobby starts it, without the lobby. The document
// gets the player's credentials and the lobby's launch text, the screen manager shows the game screen
// (offscreen), and the player ends each turn with the end-turn button and clicks away the cards that pop
// up over the board; after --turns turns it concedes through the game menu, and --say types a line into
// the chat edit when the game begins. A recording screen stands in for the lobby. Prints a transcript on
// standard output, one event a line:
//   commence <seed>, houses <red> <blue>, hand <card ids>, turn <n> <digest>, box <caption>|<text>, chat
//   <speaker>|<text>, card <spell name>, conceding, button <what>, progress <command> <row> <shown|hidden>,
//   lobby, exit <code>
//
//   orbhold-game-probe --launch "<local> <opponent> <host> <port> <channel> <1 red|0 blue>" --password P
//                      --home <installation> --settings DIR [--log DIR] [--seconds S]
//                      [--remote-options BITS] [--turns N] [--say TEXT] [--deck FILE] [--collection DIR]
//                      [--web HOST:PORT] [--progress on]
// --deck stands in for the deck dialog: the player chooses that deck file. --collection is the folder of the
// player's downloaded collection ("<login>.dacl"). --web names the configuration site whose card site the
// game start downloads the collection from, into --collection (or the home's cache). --progress on shows
// the launch progress window and prints every command it handled with the row current and whether it is
// shown afterwards.
#include <QApplication>

#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "kestrane/entities/player.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/launch_progress.h"
#include "kestrane/ksapp/swap_manager.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/game/controls/spell_help.h"
#include "kestrane/ksui/gameview/game_view.h"
#include "kestrane/ksui/gameview/web_collection.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/costs_request.h"
#include "orbhold/scoll/server_collection.h"
#include "platform/core/settings.h"
#include "platform/loop/presenter.h"
#include "platform/net/socket/qt_stream_socket.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/logstream.h"

namespace {

bool g_lobbyShown = false;

void Say(const std::string& line) {
    std::cout << line << std::endl;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = '/';
    return text;
}

class CTranscriptPresenter : public plat::ScriptedPresenter {
public:
    int AppBox(const std::string& text, uint32_t style) override {
        Say("box |" + OneLine(text));
        return plat::ScriptedPresenter::AppBox(text, style);
    }
    int PlainBox(const std::string& text, const std::string& caption, uint32_t style) override {
        Say("box " + caption + "|" + OneLine(text));
        return plat::ScriptedPresenter::PlainBox(text, caption, style);
    }
};

// The lobby's place: says when it is shown.
class CRecordingLobby : public IKSSwapVw {
public:
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
    bool Initialize() override {
        Say("lobby");
        g_lobbyShown = true;
        return true;
    }
};

class CSplash : public IKSSwapVw {
public:
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
};

// The main window's part: released screens are destroyed when 8024 comes back.
class CMainTarget : public plat::MessageTarget {
public:
    CKSSwapVwManager* m_manager = nullptr;
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
        if (m_manager && msg == WM_MV_RELEASE_VIEW)
            m_manager->HandleReleaseMessage(plat::PreMsg{nullptr, msg, wParam, lParam});
        return 0;
    }
};

void Click(plat::Window& window, int id) {
    window.SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(static_cast<uint16_t>(id), plat::BN_CLICKED), 0);
}

// The launch progress window, saying what each command left it showing.
class CRecordingProgressDlg : public CMageProgressDlg {
public:
    using CMageProgressDlg::CMageProgressDlg;
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
        const plat::LRESULT result = CMageProgressDlg::HandleMessage(msg, wParam, lParam);
        static const char* const kNames[] = {"show", "raise", "centre", "reset",  "begin",
                                             "step", "next",  "end",    "elapsed"};
        if (msg >= WM_PROGRESS_SHOW && msg <= WM_PROGRESS_ELAPSED)
            Say(std::string("progress ") + kNames[msg - WM_PROGRESS_SHOW] + " " +
                std::to_string(GetCurrentIndex()) + (IsWindowVisible() ? " shown" : " hidden"));
        return result;
    }
};

// Ends every turn the local side may order in with the end-turn button, and prints a digest per finished
// turn and every line the chat display shows.
class CTurnEnder : public plat::MessageTarget {
public:
    CTurnEnder(CKSSwapVwManager& manager, CTranscriptPresenter& presenter, int turns, std::string say)
        : m_manager(manager), m_presenter(presenter), m_turns(turns), m_say(std::move(say)) {}
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        if (msg != plat::WM_TIMER)
            return 0;
        auto* view = dynamic_cast<CKSGameView*>(m_manager.GetCurrentScreen());
        if (!view || !view->Game() || !view->Game()->IsCommenced() || view->Game()->IsLeaving())
            return 0;
        CMageDlg& kernel = view->Game()->Kernel();
        CKSGameWnd& screen = *view->Screen();
        if (!m_commenced) {
            m_commenced = true;
            m_lastTurn = kernel.GetTurn();
            Say("commence " + std::to_string(view->Game()->Seed()));
            // Both players' houses as the handshake gave them, and the hand drawn from the chosen deck.
            Say("houses " + std::to_string(kernel.GetPlayer(0)->GetHouse()) + " " +
                std::to_string(kernel.GetPlayer(1)->GetHouse()));
            std::string hand = "hand";
            for (int slot = 0; slot < CHand::kSize; ++slot)
                if (CSpell* card = kernel.GetHand().GetAt(slot))
                    hand += " " + std::to_string(card->GetId());
            Say(hand);
            if (!m_say.empty() && screen.GetChatEdit()) {
                screen.GetChatEdit()->SetWindowText(m_say);
                screen.GetChatEdit()->SendMessage(plat::WM_CHAR, '\r', 0);
            }
        }
        // A card over the board holds the turn's execution halfway (the card clicker takes it away).
        if (screen.GetSpellCard())
            return 0;
        for (; m_chatSeen < screen.ChatShown().size(); ++m_chatSeen)
            Say("chat " + screen.ChatShown()[m_chatSeen].speaker + "|" + screen.ChatShown()[m_chatSeen].text);
        if (kernel.GetTurn() != m_lastTurn) {
            std::ostringstream line;
            line << "turn " << m_lastTurn << " " << std::hex << std::setw(16) << std::setfill('0')
                 << StateDigest(kernel);
            Say(line.str());
            m_lastTurn = kernel.GetTurn();
        }
        if (kernel.IsOrdering() && !kernel.IsExecuting() && m_endedTurn != kernel.GetTurn()) {
            m_endedTurn = kernel.GetTurn();
            CBitmapButton* endTurn = screen.GetEndTurnButton();
            if (!endTurn || !endTurn->IsWindowEnabled())
                Say("button end-turn disabled while ordering");
            if (m_turns >= 0 && m_ended >= m_turns) {
                Concede_(screen);
                return 0;
            }
            ++m_ended;
            Click(screen, kEndTurnButton);
            if (kernel.IsOrdering())
                Say("button end-turn ended nothing");
            if (endTurn && endTurn->IsWindowEnabled())
                Say("button end-turn enabled after the orders went");
        }
        return 0;
    }

private:
    // The menu button, then the menu's Concede; its question is answered Yes.
    void Concede_(CKSGameWnd& screen) {
        if (m_conceded)
            return;
        m_conceded = true;
        Say("conceding");
        Click(screen, kMenuButton);
        if (!screen.GetMenu()) {
            Say("button menu opened no menu");
            return;
        }
        m_presenter.Answer(plat::IDYES);
        Click(*screen.GetMenu(), kMenuConcede);
    }

    CKSSwapVwManager& m_manager;
    CTranscriptPresenter& m_presenter;
    int m_turns;
    std::string m_say;
    int m_ended = 0;
    bool m_conceded = false;
    size_t m_chatSeen = 0;
    bool m_commenced = false;
    int m_lastTurn = 0;
    int m_endedTurn = -1;
};

// The player looks at a card that pops up over the board once it has opened, then clicks it away. A timer
// of its own: the card may have opened inside the turn ender's tick (its end-turn click), whose timer does
// not fire again until that tick returns.
class CCardClicker : public plat::MessageTarget {
public:
    explicit CCardClicker(CKSSwapVwManager& manager) : m_manager(manager) {}
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        auto* view =
            msg == plat::WM_TIMER ? dynamic_cast<CKSGameView*>(m_manager.GetCurrentScreen()) : nullptr;
        CSpellHelp* card = view && view->Screen() ? view->Screen()->GetSpellCard() : nullptr;
        if (!card || card->IsClosing() || card->GetCurrentSize() != card->GetFullSize())
            return 0;
        Say("card " + card->GetSpell()->GetName());
        card->OnLButtonDown(plat::MK_LBUTTON, CPoint(5, 5));
        return 0;
    }

private:
    CKSSwapVwManager& m_manager;
};

} // namespace

int main(int argc, char** argv) {
    std::string launchText, password, home, settingsDir, logDir;
    int seconds = 60;
    uint32_t remoteOptions = 0;
    int turns = -1;
    std::string say, deck, collection, web;
    bool progress = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--launch")
            launchText = argv[i + 1];
        else if (arg == "--password")
            password = argv[i + 1];
        else if (arg == "--home")
            home = argv[i + 1];
        else if (arg == "--settings")
            settingsDir = argv[i + 1];
        else if (arg == "--log")
            logDir = argv[i + 1];
        else if (arg == "--remote-options")
            remoteOptions = static_cast<uint32_t>(std::stoul(argv[i + 1], nullptr, 0));
        else if (arg == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (arg == "--turns")
            turns = std::atoi(argv[i + 1]);
        else if (arg == "--say")
            say = argv[i + 1];
        else if (arg == "--deck")
            deck = argv[i + 1];
        else if (arg == "--collection")
            collection = argv[i + 1];
        else if (arg == "--web")
            web = argv[i + 1];
        else if (arg == "--progress")
            progress = std::string(argv[i + 1]) == "on";
    }
    const MV::SServerPlayData launch(launchText);
    if (!launch.IsValid() || home.empty() || settingsDir.empty()) {
        std::cerr
            << "usage: orbhold-game-probe --launch \"<local> <opponent> <host> <port> <channel> <1|0>\" "
               "--password P --home DIR --settings DIR [--seconds S]"
            << std::endl;
        return 2;
    }
    Say("ready");
    // No screen is needed: the window draws offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::UseQtStreamSockets();
    CTranscriptPresenter presenter;
    plat::PresenterScope presenterScope(presenter);
    plat::SettingsStore settings(settingsDir);
    SetRegistryStore(&settings);
    if (!orbtest::UseGameHome(home)) {
        std::cerr << "orbhold-game-probe: " << home << " is no home folder" << std::endl;
        return 1;
    }
    // The log of the start; the session moves it to the home's log folder.
    if (!logDir.empty())
        PT::TheLogStream().SetFileName("probe", logDir);
    CMainTarget mainTarget;
    loop.SetMainTarget(&mainTarget);
    // The installation's card data and spell costs, under the names the program gives them (the probe has
    // no version block, so no product name of its own).
    GetCardManager().SetCardDataPath(home + "/Cache/Orbhold.ncd");
    const std::string costs = home + "/Cache/Orbhold.nsc";
    GetCardManager().SetCostsRequestFactory([costs] { return std::make_unique<CCachedCostsRequest>(costs); });
    if (!web.empty()) {
        PT::AddServer(PT::eServerConfigDefault, web);
        SetCollRequestFactory([collection] { return std::make_unique<CWebCollRequest>(collection); });
    } else if (!collection.empty()) {
        SetCollRequestFactory([collection] { return std::make_unique<CCachedCollRequest>(collection); });
    }

    if (progress) {
        SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("ShowProgressUI", "on");
        SetLaunchProgressFactoryForTest([](plat::Window* parent) -> std::unique_ptr<plat::Window> {
            auto dialog = std::make_unique<CRecordingProgressDlg>(parent);
            if (!dialog->CreateModeless(parent))
                return nullptr;
            dialog->ShowWindow(plat::SW_HIDE);
            return dialog;
        });
    }

    int code = 1;
    {
        CKestraneDoc doc;
        doc.SetCredentials(launch.m_localName, password, std::string());
        auto challenge =
            std::make_unique<MV::SChallengeData>(launch.m_localName, "Realm", launch.m_channel, 0, 0);
        // The option words as the challenge exchange left them: the opponent's has the given bits.
        challenge->m_options[1 - challenge->LocalSlot()] = remoteOptions;
        // The game's server is the lobby's, as the server table names it.
        PT::AddServer(PT::eServerLobby,
                      launch.m_server.GetHost() + ":" + std::to_string(launch.m_server.GetPort()));
        doc.StartLobbySession(std::move(challenge), launchText, nullptr, nullptr);
        CKSSwapVwManager manager(&doc, nullptr, std::make_unique<CSplash>(),
                                 [&deck](int index) -> std::unique_ptr<ISwapVw> {
                                     if (index == kScreenLobby)
                                         return std::make_unique<CRecordingLobby>();
                                     if (index == kScreenGame) {
                                         auto view = std::make_unique<CKSGameView>();
                                         if (!deck.empty())
                                             view->SetDeckChooser(std::make_unique<CDeckFileChooser>(deck));
                                         return view;
                                     }
                                     return nullptr;
                                 });
        mainTarget.m_manager = &manager;
        CTurnEnder player(manager, presenter, turns, say);
        loop.SetTimer(&player, 1, 10);
        CCardClicker clicker(manager);
        loop.SetTimer(&clicker, 1, 10);
        if (manager.LaunchLobbyGame()) {
            loop.RunUntil([] { return g_lobbyShown; }, static_cast<int64_t>(seconds) * 1000);
            // The released game screen goes when its 8024 comes back.
            loop.Wait(200);
            code = g_lobbyShown && !manager.GetScreen(kScreenGame) ? 0 : 1;
        }
        loop.KillTimer(&player, 1);
        mainTarget.m_manager = nullptr;
    }
    loop.SetMainTarget(nullptr);
    SetLaunchProgressFactoryForTest({});
    SetCollRequestFactory({});
    GetCardManager().SetCostsRequestFactory({});
    Say("exit " + std::to_string(code));
    return code;
}
