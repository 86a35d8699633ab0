// The sky bar: seven lamps drawn into the screen picture above the board, one lit for the step of the turn
// the game is in (lamp i: interface image 223 + 2i dark, 224 + 2i lit).
#pragma once

#include "mirovane/mvgeometry2d/planetiling.h"
#include "platform/core/geometry.h"

class CDIB;

class CPhaseLamps {
public:
    CPhaseLamps();
    // The seven cells in window points.
    CRect GetRect() const;
    int GetLitLamp() const { return m_lit; }
    // -1 draws every lamp (sizing the cells from image 223 the first time); the lit lamp again does
    // nothing. Answers the rectangle from the old lamp's corner to the new one's.
    CRect SetPhase(int phase, CDIB* target);
    void DrawAll(CDIB* target);
    // Into a picture that covers the board-picture rectangle clip (a square's image).
    void DrawAllClipped(CDIB* target, const CRect& clip);
    CRect LampRect(int lamp) const; // window points

private:
    void DrawLamp_(int lamp, CDIB* target, const CRect* clip);

    MV2d::CPlaneTiling m_tiling;
    int m_lit = -1;
};
