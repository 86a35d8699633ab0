// A sprite: a picture drawn over the board in the strategic map's screen picture, one 90 x 90 cell with its
// source centred in it, erased by putting back what was under it. Positions are board-picture pixels. A
// group's sprite stands for the group; a free sprite (the drag image) centres on its point.
#pragma once

#include <memory>

#include "platform/core/geometry.h"

class CDIB;
class CGroup;
class CSquare;
class IBoardDrawer;
class ISprite;

// The game window's sprite face, registered while it shows a board. Without one sprites keep their state
// and draw nothing.
void SetSpriteHost(ISprite* host);
ISprite* GetSpriteHost();

class CSprite {
public:
    CSprite(CDIB* source, CPoint boardPoint, CGroup* group);
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // 0 when already shown; else saves the background and draws (1 with a host).
    int Show();
    // Mode 1 (or a free sprite) restores the saved background; mode 0 lets the square repaint. 2 when it
    // was hidden already, 0 without a host or outside the visible board.
    int Hide(int mode);
    void MoveTo(CPoint boardPoint);
    int ChangeImage(CDIB* image, int mode);
    void Redraw();

    bool IsShown() const { return m_shown; }
    CDIB* GetSource() const { return m_source; }
    CDIB* GetImage() const { return m_image.get(); }
    CPoint GetPosition() const { return m_position; }
    CGroup* GetGroup() const { return m_group; }
    CSquare* GetSquare() const;
    CRect GetWindowRect() const;
    CRect GetBoardRect() const;
    CPoint GetStandingSquare() const;

private:
    void SetImage(CDIB* source);
    void SetPosition(CPoint point);
    void SaveUnder();
    int Draw_();
    int Erase_();
    // A group's sprite with a board drawer: the board is drawn again in the area, this sprite among the
    // others. False without one (the sprite draws or erases itself).
    bool RedrawArea_(const CRect& boardRect) const;
    IBoardDrawer* AreaDrawer_() const;

    std::unique_ptr<CDIB> m_image;
    CDIB* m_source = nullptr;
    CPoint m_position;
    std::unique_ptr<CDIB> m_under;
    CGroup* m_group = nullptr;
    bool m_shown = false;
};
