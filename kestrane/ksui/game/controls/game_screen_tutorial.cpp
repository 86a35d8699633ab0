// The game screen's side of the tutorial: the instruction pages, the board picture kept aside while they
// are open, the overlay the scenario names on every paint, and a board replaced by the next scenario's.
#include <algorithm>

#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/tutorial_pages.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/dib.h"
#include "pombrel/ptlog/logstream.h"

int CGameScreen::ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) {
    ++m_pagesShown;
    return ShowTutorialPages(pages, offset, IsCreated() ? this : nullptr);
}

void CGameScreen::SaveBoardPicture() {
    // The copy is of the board as it now stands: a board just read (or set up by its scenario) is drawn
    // first.
    if (m_attached)
        RedrawAll();
    const CDIB* board = m_map.GetBoardDIB();
    m_savedBoard = std::make_unique<CDIB>();
    if (!board || board->IsEmpty() || !m_savedBoard->CopyFrom(board, board->GetSize(), 16))
        m_savedBoard.reset();
}

void CGameScreen::RestoreBoardPicture() {
    // The overlay was laid into the picture itself; the copy gives the board back as it was.
    if (m_savedBoard && m_map.GetBoardDIB())
        m_map.GetBoardDIB()->Swap(*m_savedBoard);
    m_savedBoard.reset();
    m_overlay.Unload();
}

const CDIB* CGameScreen::TrainerOverlay_() {
    const std::string name = m_kernel.AskLabelString(m_kernel.GetNeutralPlayer());
    m_overlay.Unload();
    if (name.empty())
        return nullptr;
    // A missing picture is reported once: every paint asks again, and a box on each would never end.
    const bool reported =
        std::find(m_missingOverlays.begin(), m_missingOverlays.end(), name) != m_missingOverlays.end();
    const std::string path = FindGameFile(MV::kGDirBitmaps, name, "CantFindTrainerOverlay", reported ? 1 : 3);
    if (path.empty()) {
        if (!reported)
            m_missingOverlays.push_back(name);
        return nullptr;
    }
    if (!m_overlay.SetName(path) || !m_overlay.Load())
        return nullptr;
    m_overlay.DecodeRLE();
    return m_overlay.GetDIB();
}

void CGameScreen::BoardReplacing() {
    Log(kLogDetail) << "CGS: the board is replaced" << std::endl;
    // Nothing of the screen may point into the world that goes.
    m_map.SelectSquare(nullptr, 1);
    CloseRightBar();
    CloseBattleDisplay_();
    m_popups.CloseAllPopups();
    ReleaseCardsAndTiles_();
    m_running.clear();
    m_drag.Reset();
    m_sprites.Clear();
    m_structureClicked = nullptr;
}

void CGameScreen::BoardReplaced() {
    RedrawAll();
    UiInvalidate(false);
}
