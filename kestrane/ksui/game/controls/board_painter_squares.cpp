// The squares' own animations on the game screen: a new terrain's strip plays on a timer of the map while
// the "Animation" option is on and the window shows, and ends at once otherwise. Nothing here touches the
// game: a spell that waits for its strip sees the same game either way.
#include "kestrane/ksui/game/controls/board_painter.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"

void CBoardPainter::StartSquareAnimation(CSquare* square, int kind, int interval, int param, bool stopAtEnd,
                                         int hold) {
    if (!square || kind == 0)
        return;
    CSquareAnimation& strip = m_squareAnimations.Of(square);
    const bool timed = m_animation && m_screen.IsCreated();
    if (!strip.Start(kind, timed ? interval : -1, param, stopAtEnd, hold))
        return;
    // Without a timer the strip stands at its last frame: one more step ends it.
    if (strip.Record().timerId == kNoSquareTimer)
        strip.ShowFrame(nullptr, kSquareAnimationLayer, true);
}

void CBoardPainter::WaitForSquareAnimation(CSquare* square) {
    CSquareAnimation* strip = m_squareAnimations.Find(square);
    if (!strip || strip->GetState() != CSquareAnimation::kRunning)
        return;
    if (strip->Record().timerId != kNoSquareTimer && m_screen.IsCreated() && strip->WaitForAnimation())
        return;
    // No timer will come (or the wait cannot run): the strip steps through its frames here.
    for (int frames = strip->Record().frameCount + 1;
         frames >= 0 && strip->GetState() == CSquareAnimation::kRunning; --frames)
        StepSquareAnimation_(*strip);
}

void CBoardPainter::OnSquareAnimationTick(CSquare* square, uintptr_t timerId) {
    CSquareAnimation* strip = m_squareAnimations.Find(square);
    if (KS_CHECK(strip && strip->IsAnimating(timerId)))
        StepSquareAnimation_(*strip);
}

void CBoardPainter::StepSquareAnimation_(CSquareAnimation& strip) {
    CSquare* square = strip.GetSquare();
    const int frame = strip.Record().current;
    const int state = strip.GetState();
    // Drawing the square's animation layer steps the strip; a square not drawn steps all the same.
    if (CSquareArray* board = m_kernel.GetBoard()) {
        RepaintSquareOnMap(m_map, *board, square, kSquareAnimationLayer);
        // The strip's frame went over the groups there: the square is drawn again with them over it.
        RepaintCell(square);
    }
    if (strip.Record().current == frame && strip.GetState() == state)
        strip.ShowFrame(nullptr, kSquareAnimationLayer, true);
    // The strip has ended: the square shows its terrain again.
    if (strip.GetState() == CSquareAnimation::kFinished && state != CSquareAnimation::kFinished)
        RepaintCell(square);
}
