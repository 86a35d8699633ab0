// The game screen of a log-viewer launch: the replayed game on the game window, driven by the log viewer's
// sheet. The sheet lent its logged records to the document; the game takes them, and each of its turn
// starts lets the sheet's viewer read on.
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/gameview/game_view.h"
#include "kestrane/ksui/logviewer/log_viewer_launch.h"
#include "kestrane/netgame/replay_game.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/sui/common/art_paths.h"
#include "pombrel/ptlog/logstream.h"

CSheetLogViewer* CKSGameView::LogViewerSheet_() {
    if (m_sheet)
        return m_sheet;
    auto* window = dynamic_cast<CKSLogViewerWindow*>(GetLogViewer());
    return window ? &window->Sheet() : nullptr;
}

bool CKSGameView::CreateReplay_(CKestraneDoc& doc, const MV::SServerPlayData& play) {
    const MV::SChallengeData* terms = doc.GetChallengeData();
    if (!terms) {
        Log(kLogSystem) << "CKSGV: a replay without the logged challenge" << std::endl;
        return false;
    }
    m_sessionKind = play.m_kind;
    if (const int missing = PreloadGameUIImages())
        Log(kLogFailure) << "CKSGV: " << missing << " interface pictures missing" << std::endl;
    m_replay = std::make_unique<CReplayGame>(play, *terms, this, &m_result);
    if (!CreateWnd_(m_replay->Kernel())) {
        m_replay.reset();
        return false;
    }
    return true;
}

bool CKSGameView::StartReplay_(int startKind) {
    if (startKind != kSessionLogViewer || !LogViewerSheet_()) {
        OnReturnToLobby();
        return false;
    }
    // The sheet is looked up at each call: it may go before the game does when the program ends.
    m_replay->SetViewer({[this](ILogReplayGame& game) {
                             CSheetLogViewer* sheet = LogViewerSheet_();
                             if (!sheet || !sheet->Pages().Engine().HasBoard())
                                 return false;
                             sheet->SetUpGame(game);
                             return true;
                         },
                         [this] {
                             CSheetLogViewer* sheet = LogViewerSheet_();
                             return sheet && sheet->Pages().Engine().SnoopLog();
                         },
                         [this, game = m_replay.get()] {
                             CSheetLogViewer* sheet = LogViewerSheet_();
                             if (!sheet)
                                 return;
                             sheet->ForgetGame();
                             // (Called from the game's destructor too, when m_replay no longer holds it.)
                             if (sheet->Result() == game)
                                 sheet->SetResult(nullptr);
                         }});
    // Return with the logged result word: the replayed game's end-of-game agent hears it.
    if (CSheetLogViewer* sheet = LogViewerSheet_())
        sheet->SetResult(m_replay.get());
    // The cards' data and texts of the installation (another game may have left others in the manager).
    GetCardManager().PrepareCardData();
    m_wnd->Attach();
    m_wnd->Invalidate(false);
    // A log that cannot be replayed was refused with a box; the way back is on its way.
    if (!m_replay->Start())
        return false;
    m_wnd->Board().RedrawAll();
    return true;
}
