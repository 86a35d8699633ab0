// What a board on screen offers a square's own animation (the strip of a new terrain). The game keeps no
// animation state: a presenter without a board settles every strip at once, so the game goes on exactly as
// it would without a screen.
#pragma once

class CSquare;

class ISquareAnimationHost {
public:
    virtual ~ISquareAnimationHost() = default;
    // Starts the kind's strip on the square (kind 0 starts nothing); frames every interval milliseconds,
    // -1 the last frame at once. stopAtEnd: the strip ends after its last frame, else it holds it; hold:
    // a strip that stops at its end holds its last frame once instead.
    virtual void StartSquareAnimation(CSquare* square, int kind, int interval, int param, bool stopAtEnd,
                                      int hold) = 0;
    // Returns once the square's strip is no longer running.
    virtual void WaitForSquareAnimation(CSquare* square) = 0;
};
