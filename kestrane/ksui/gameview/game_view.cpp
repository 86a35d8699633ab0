#include "kestrane/ksui/gameview/game_view.h"

#include <optional>
#include <sstream>

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/launch_progress.h"
#include "kestrane/netgame/game_log.h"
#include "kestrane/netgame/replay_game.h"
#include "kestrane/smessageservice/reconn_dialog.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/world/board_generation.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/deck_checkout.h"
#include "orbhold/sui/common/ui_sounds.h"
#include "orbhold/sui/dialogs/deck_open_dialog.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/ptelements/lobby_enums.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/modal_trace.h"
#include "pombrel/ptmessageservice/dispatcher.h"

plat::LRESULT CKSGameWnd::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == WM_KS_START_GAME) {
        m_view.StartGame(static_cast<int>(wParam));
        return 0;
    }
    if (msg == WM_KS_RETURN_FROM_GAME) {
        m_view.FinishGame();
        return 0;
    }
    return CGameScreen::HandleMessage(msg, wParam, lParam);
}

int CKSGameWnd::ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) {
    const int answer = CGameScreen::ShowInstructionPages(pages, offset);
    if (answer == kTutorialLeave && m_view.Trainer())
        m_view.Trainer()->CheckLeaving();
    return answer;
}

void CKSGameWnd::SendChatLine(const std::string& speaker, const std::string& text, int flags) {
    CGameScreen::SendChatLine(speaker, text, flags);
    if (CNetworkGame* game = m_view.Game())
        game->SendChat(speaker, text, flags);
}

void CKSGameWnd::SendGameMessage(int id) {
    // Straight to the end-of-game agent, which sends them and hears them as the local player's.
    switch (id) {
    case kMsgConcede:
        SendConcedeMsg();
        return;
    case kMsgDraw:
        SendDrawMsg();
        return;
    case kMsgOfferDraw:
        SendOfferDrawMsg();
        return;
    default:
        CGameScreen::SendGameMessage(id);
    }
}

bool CKSGameWnd::TellsGameResult() {
    return m_view.Game() != nullptr;
}

void CKSGameWnd::ReturnToLobby() {
    CGameScreen::ReturnToLobby();
    if (CNetworkGame* game = m_view.Game())
        game->Kernel().ReturnToLobby();
    else if (CReplayGame* replay = m_view.Replay())
        replay->ReturnToLobby();
}

namespace {
// Retries the end of a game that came during a turn.
constexpr plat::TimerId kFinishRetryTimer = 7301;
} // namespace

void BindChallengeTerms(CGameScreen& screen, const CKestraneDoc* doc, ChallengeTermsDialog dialog) {
    screen.Dialogs().SetPonderRunner(nullptr);
    const MV::SChallengeData* terms = doc ? doc->GetChallengeData() : nullptr;
    if (!terms || !dialog)
        return;
    // The record goes with the session; the screen keeps the terms' written form and its own statistics.
    struct SShown {
        std::string terms;
        std::optional<PT::SPlayerStats> mine, theirs;
    };
    auto shown = std::make_shared<SShown>();
    std::ostringstream out;
    terms->WriteBody(out);
    shown->terms = out.str();
    if (const PT::SPlayerStats* mine = doc->GetPersonStats(0))
        shown->mine = *mine;
    if (const PT::SPlayerStats* theirs = doc->GetPersonStats(1))
        shown->theirs = *theirs;
    screen.Dialogs().SetPonderRunner([shown, dialog = std::move(dialog), &screen](SPonderRun& run) {
        MV::SChallengeData copy;
        std::istringstream in(shown->terms);
        if (!copy.ReadBody(in)) {
            Log(kLogFailure) << "CKSGV: the game's terms cannot be shown" << std::endl;
            return 0;
        }
        return dialog(copy, shown->mine ? &*shown->mine : nullptr, shown->theirs ? &*shown->theirs : nullptr,
                      &screen, run);
    });
}

CMageDlg* CKSGameView::GetMageDlg() {
    return m_wnd ? &m_wnd->Kernel() : nullptr;
}

IKSKernel* CKSGameView::GetKernel() {
    return GetMageDlg();
}

IKSUI* CKSGameView::GetGameUI() {
    return m_wnd ? &m_wnd->Presenter() : nullptr;
}

CKSGameView::CKSGameView() = default;

CKSGameView::~CKSGameView() {
    DestroyWnd();
}

bool CKSGameView::Create(int index, BSwapVwManager* manager) {
    if (!ISwapVw::Create(index, manager))
        return false;
    const CKestraneDoc* doc = GetDoc();
    const MV::SServerPlayData* play = doc ? doc->GetServerPlayData() : nullptr;
    if (play && play->IsValid() && play->m_kind == MV::kSessionTrainer)
        return CreateTrainer_(*GetDoc(), *play);
    if (play && play->IsValid() && play->m_kind == MV::kSessionLogViewer)
        return CreateReplay_(*GetDoc(), *play);
    // Games against another client or the computer and the tutorial are played here so far; the other kinds
    // fail their launch.
    if (!play || !play->IsValid() || (play->m_kind != MV::kSessionGame && play->m_kind != MV::kSessionAI)) {
        Log(kLogSystem) << "CKSGV: no game against another client or the computer to show" << std::endl;
        return false;
    }
    m_sessionKind = play->m_kind;
    // The board and bars draw from the interface table; what stays missing was reported once by the cache.
    if (const int missing = PreloadGameUIImages())
        Log(kLogFailure) << "CKSGV: " << missing << " interface pictures missing" << std::endl;
    const SRealGameSetUp setUp = RealGameSetUp_(*GetDoc());
    if (play->m_kind == MV::kSessionAI)
        m_game = std::make_unique<CComputerGame>(*this, *play, setUp, &m_result);
    else
        m_game = std::make_unique<CNetworkGame>(*this, *play, &setUp, 1, &m_result);
    // A game a stopped client of this player left goes on from that client's log.
    if (play->m_kind == MV::kSessionGame && !doc->GetResumeLog().empty())
        m_game->ResumeFrom(ReadGameLog(doc->GetResumeLog()));
    if (!CreateWnd_(m_game->Kernel())) {
        m_game.reset();
        return false;
    }
    BindChallengeTerms(*m_wnd, doc, m_termsDialog);
    return true;
}

bool CKSGameView::CreateWnd_(CMageDlg& kernel) {
    // The player keeps what the main frame gave him, which is hidden while the game is shown: its caption,
    // its system menu and close button (the game's own close) and its minimise box.
    m_wnd = std::make_unique<CKSGameWnd>(kernel, *this);
    if (!m_wnd->CreateScreen(nullptr, MainWindowStyle())) {
        m_wnd.reset();
        return false;
    }
    m_result.SetParent(m_wnd.get());
    if (CKestraneDoc* doc = GetDoc())
        m_wnd->SetWindowText(doc->GetWindowTitle());
    return true;
}

void CKSGameView::DestroyWnd() {
    // The window lets go of the kernel before the game (and its world) goes.
    if (m_wnd)
        m_wnd->Detach();
    m_result.SetParent(nullptr);
    m_wnd.reset();
    m_game.reset();
    m_trainer.reset();
    m_replay.reset();
    if (m_connected) {
        m_connected = false;
        PT::GetDispatcher()->Close();
    }
}

bool CKSGameView::Destroy() {
    // The screen that comes next trims the picture caches while this window waits for its release: the
    // window lets go of its sprites, tiles and timers first. The game's sounds and the cards' go.
    if (m_wnd)
        m_wnd->Detach();
    OUI::ReleaseSounds();
    return true;
}

bool CKSGameView::CreateTrainer_(CKestraneDoc& doc, const MV::SServerPlayData& play) {
    m_sessionKind = play.m_kind;
    const std::string name = doc.GetLogin().empty() ? play.m_localName : doc.GetLogin();
    m_trainer = std::make_unique<CTrainerGame>(play, name, [this] { OnReturnToLobby(); });
    if (CKSSwapVwManager* manager = GetSwapVwManager())
        m_trainer->SetProgress(manager->GetMultiProgress());
    if (!CreateWnd_(m_trainer->Kernel())) {
        m_trainer.reset();
        return false;
    }
    m_trainer->SetResultView(&m_result);
    return true;
}

bool CKSGameView::StartTrainer_(int startKind) {
    if (startKind != kSessionTrainer) {
        OnReturnToLobby();
        return false;
    }
    // The screen presents the game from its first board on: the scenario's pages open over it.
    m_wnd->Attach();
    m_wnd->Invalidate(false);
    // A tutorial's start loads no sounds of its own: the window opens the device for them.
    if (const int failed = PreloadGameSounds(m_wnd.get()); failed > 0)
        Log(kLogSystem) << "CKSGV: Failed to load " << failed << " sounds." << std::endl;
    if (!m_trainer->Start()) {
        Log(kLogSystem) << "CKSGV: the trainer board " << m_trainer->BoardPath() << " did not start"
                        << std::endl;
        return false;
    }
    return true;
}

bool CKSGameView::StartGame(int startKind) {
    if (m_trainer && m_wnd)
        return StartTrainer_(startKind);
    if (m_replay && m_wnd)
        return StartReplay_(startKind);
    CKestraneDoc* doc = GetDoc();
    if (!m_game || !doc || startKind != m_sessionKind) {
        OnReturnToLobby();
        return false;
    }
    if (m_sessionKind == kSessionAI) {
        // No server: the computer's half of the handshake is made on this machine once the deck is chosen.
        GetCardManager().PrepareCardData();
        return m_game->Start();
    }
    PT::IDispatcher* dispatcher = PT::GetDispatcher();
    // The lobby let go of its connection; the game has one of its own to the launch record's server.
    if (dispatcher->IsConnected())
        dispatcher->Close();
    const int code = dispatcher->Connect(m_game->Launch().m_server, doc->GetIrcLogin());
    Log(kLogInfo) << "CKSGV: connect " << code << std::endl;
    m_connected = code == 0;
    if (!m_connected) {
        MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CantLaunchGame");
        OnReturnToLobby();
        return false;
    }
    // The cards' data and texts of the installation (another game may have left others in the manager).
    GetCardManager().PrepareCardData();
    // The start chooses the deck; when it fails it has told the player and is on its way back.
    return m_game->Start();
}

SRealGameSetUp CKSGameView::RealGameSetUp_(CKestraneDoc& doc) {
    SRealGameSetUp setUp;
    setUp.shell = this;
    setUp.displayName = doc.GetLogin();
    setUp.password = doc.GetPassword();
    if (const MV::SChallengeData* terms = doc.GetChallengeData()) {
        setUp.realm = terms->m_realm;
        // A challenge without a map (-1) plays the random map.
        setUp.mapKind = terms->m_mapKind >= 0 ? terms->m_mapKind : kMapRandom;
        setUp.boardOptions = terms->m_layout == MV::kLayoutSymmetric ? kBoardMirrored : 0;
        // The game kind tells a ranked game, not the option words: their bit 2 is a card set's.
        setUp.ranked = terms->m_gameKind == PT::kGameRanked;
        if (terms->m_clock) {
            std::ostringstream clock;
            MV::WriteClock(clock, *terms->m_clock);
            setUp.clock = clock.str();
        }
    } else {
        setUp.mapKind = kMapRandom;
    }
    return setUp;
}

std::pair<int, int> CKSGameView::LoadMedia() {
    // The sounds open the device for this window only now: the lobby, which released its own when its
    // window went, is gone by the start message.
    return {PreloadGameUIImages(), PreloadGameSounds(m_wnd.get())};
}

bool CKSGameView::LoadSpellCosts(const std::string& login, const std::string& password, int mode) {
    return GetCardManager().LoadSpellCosts(login, password, mode);
}

bool CKSGameView::LoadCollection(CCardCollection& collection, const std::string& login,
                                 const std::string& password, const std::string& realm, int mode) {
    // Mode 3 downloads from the card site first and fails when the site refuses or cannot be reached; mode 1
    // (a game against the computer, or the developer's cache switch) reads the cached copy, and downloads it
    // when there is none yet (a player whose first game is against the computer).
    if (mode == 3)
        return collection.LoadFromServer(login, password, realm, 2u);
    return collection.LoadFromServer(login, password, realm, 0u) ||
           collection.LoadFromServer(login, password, realm, 2u);
}

void CKSGameView::OnOK() {
    if (CChatEdit* edit = m_wnd ? m_wnd->Chat().GetChatEdit() : nullptr; edit && edit->IsCreated())
        edit->SendLine();
}

IDeckFileChooser& CKSGameView::DeckChooser() {
    if (!m_deckChooser)
        m_deckChooser = std::make_unique<CDeckDialogChooser>(m_wnd.get());
    return *m_deckChooser;
}

void CKSGameView::ClosePopups() {
    if (m_wnd)
        m_wnd->Dialogs().Popups().CloseAllPopups();
}

void CKSGameView::ShowPhase(int phase) {
    if (m_wnd)
        m_wnd->Board().Map().ShowPhase(phase);
}

void CKSGameView::PumpMessages() {
    plat::TheEventLoop().PumpMessages();
}

int CDeckDialogChooser::ChooseOrOpenDeckFile(const std::string& name, const CCardCollection& playerCollection,
                                             CCardCollection& deck, int level, const std::string& title) {
    // The check-out marks the copies a deck takes: a copy of the collection keeps the player's own intact.
    CCardCollection owned(playerCollection);
    CDeckChoiceDialogs dialogs(m_parent);
    return CheckOutDeckFile(dialogs, name, owned, deck, level, title);
}

int CDeckDialogChooser::ChooseDeck(const std::string& name, CCardCollection& deck, const std::string& title) {
    CDeckChoiceDialogs dialogs(m_parent);
    // No collection: the dialog offers no build.
    return OpenDeckFile(dialogs, name, deck, title, nullptr);
}

void CKSGameView::FinishGame() {
    if (m_finished)
        return;
    // A game that ends while its turn is carried out (a battle waits for its ticks in a nested loop) is
    // finished once the turn is done: the kernel and its window must not go from under it.
    if (m_game && m_wnd && m_game->Kernel().IsExecuting()) {
        m_wnd->SetTimer(kFinishRetryTimer, 50, [this](plat::MessageTarget*, plat::TimerId id) {
            if (m_wnd)
                m_wnd->KillTimer(id);
            FinishGame();
        });
        return;
    }
    m_finished = true;
    if (m_wnd)
        m_wnd->Detach();
    // The game goes only with this screen's release, after the lobby has begun listening.
    if (m_game)
        m_game->StopListening();
    if (m_connected) {
        m_connected = false;
        PT::GetDispatcher()->Close();
    }
    if (CKestraneDoc* doc = GetDoc())
        doc->EndSession();
    if (CKSSwapVwManager* manager = GetSwapVwManager())
        manager->ReturnFromGame(m_sessionKind);
}

void CKSGameView::OnGameEvent(const std::string& line) {
    Log(kLogInfo) << "CKSGV: " << line << std::endl;
}

void CKSGameView::OnCommenced(CMageDlg& kernel) {
    Log(kLogMilestone) << "CKSGV: the game begins, turn " << kernel.Turn().Number() << std::endl;
    // Both players are warned when their option words differ.
    if (CKestraneDoc* doc = GetDoc(); doc && m_game)
        doc->CompareOptions(m_game.get());
    if (!m_wnd)
        return;
    m_wnd->Attach();
    // A game taken up again began its turns before the screen was attached.
    m_wnd->Dialogs().SetTurnCounter(kernel.Turn().Number());
    if (!m_launchReport.empty()) {
        m_wnd->Chat().ShowMessage("", m_launchReport, 2, 0);
        m_launchReport.clear();
    }
    // The first turn's orders opened before the screen was attached.
    m_wnd->Dialogs().EnableEndTurn(kernel.CanLocalAct());
    m_wnd->Board().RedrawAll();
    m_wnd->Invalidate(false);
}

void CKSGameView::OnReconnDialog(CDispReconnDlg& dialog) {
    Log(kLogMilestone) << "CKSGV: " << dialog.CountdownText() << std::endl;
    // Once the game is over there is nothing to wait for.
    if (m_finished || (m_game && m_game->IsLeaving()))
        return;
    CReconnDialogView view(dialog, m_wnd.get());
    PT::LoggedDoModal(view, "ReconnDlg");
}

void CKSGameView::OnChatLine(const std::string& name, const std::string& text, int kind) {
    if (m_wnd && m_wnd->IsCreated())
        m_wnd->Chat().Router().DisplayChat(name, text, kind);
}

void CKSGameView::OnReturnToLobby() {
    // Not from inside the agent that ended the game: the window's queue runs the way back.
    if (m_wnd && m_wnd->IsCreated())
        m_wnd->PostMessage(WM_KS_RETURN_FROM_GAME, 0, 0);
    else
        FinishGame();
}

void CKSGameView::Progress(int command, int value) {
    CKSSwapVwManager* manager = GetSwapVwManager();
    if (IMultiProgress* progress = manager ? manager->GetMultiProgress() : nullptr)
        progress->PostWaitDone(static_cast<plat::MsgId>(command), 0, value);
}

std::string CKSGameView::EndProgress(const std::string& title) {
    CKSSwapVwManager* manager = GetSwapVwManager();
    IMultiProgress* progress = manager ? manager->GetMultiProgress() : nullptr;
    std::string report = progress ? progress->End(plat::SW_HIDE, title) : std::string();
    // The launch ends before the screen is attached: the start shows the report to the kernel's stand-in.
    if (!report.empty() && m_game && m_wnd && m_game->Kernel().GetUI() != &m_wnd->Presenter())
        m_launchReport = report;
    return report;
}
