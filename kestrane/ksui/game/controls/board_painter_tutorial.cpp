// The board's side of the tutorial: the board picture kept aside while its pages are open and the overlay
// the scenario names on every paint.
#include <algorithm>

#include "kestrane/ksui/game/controls/board_painter.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/dib.h"
#include "pombrel/ptlog/logstream.h"

void CBoardPainter::SaveBoardPicture() {
    // The copy is of the board as it now stands: a board just read (or set up by its scenario) is drawn
    // first.
    if (m_screen.Presenter().IsAttached())
        RedrawAll();
    const CDIB* board = m_map.GetBoardDIB();
    m_savedBoard = std::make_unique<CDIB>();
    if (!board || board->IsEmpty() || !m_savedBoard->CopyFrom(board, board->GetSize(), 16))
        m_savedBoard.reset();
}

void CBoardPainter::RestoreBoardPicture() {
    // The overlay was laid into the picture itself; the copy gives the board back as it was.
    if (m_savedBoard && m_map.GetBoardDIB())
        m_map.GetBoardDIB()->Swap(*m_savedBoard);
    m_savedBoard.reset();
    m_overlay.Unload();
}

const CDIB* CBoardPainter::TrainerOverlay_() {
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
