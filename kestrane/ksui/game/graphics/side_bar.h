// A pane beside or over the board (the group bar, a structure's panel). It has no window: it composes its
// image from its background art and the host paints it at the pane's origin. A board pane takes the board
// picture under itself on opening, becomes the current pane (the board slides while it covers it) and
// hands the picture back to the host on closing.
#pragma once

#include <memory>
#include <string>

#include "kestrane/ksui/game/tiles/pane.h"
#include "platform/core/geometry.h"

class CDIB;
class ISideBar;

class CSideBar : public IPane {
public:
    enum EState { kClosed = 0, kClosing = 1, kOpen = 2, kOpening = 3 };

    // The default host: the game window's while a game is shown.
    static void SetDefaultHost(ISideBar* host);
    static ISideBar* GetDefaultHost();

    CSideBar();
    CSideBar(ISideBar* host, const CRect& rect);
    ~CSideBar() override;
    CSideBar(const CSideBar&) = delete;
    CSideBar& operator=(const CSideBar&) = delete;

    // --- IPane ---
    const CRect* GetPaneRect() override { return &m_rect; }
    CSize GetVisibleSize() override;
    bool IsBoardPane() override { return false; }
    bool CoversBoard() override { return m_coversBoard; }

    virtual bool BuildImage();
    virtual bool IsOpen() const { return m_state == kOpen; }
    // An open pane stays as it is.
    virtual bool Open(CPoint boardPoint);
    virtual void Close();

    ISideBar* GetHost() const { return m_host; }
    CDIB* GetImage() const { return m_image.get(); }
    void SetImage(std::unique_ptr<CDIB> image);
    const std::string& GetArtPath() const { return m_artPath; }
    void SetArtPath(const std::string& path) { m_artPath = path; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    CPoint GetOrigin() const { return m_origin; }
    CPoint GetRectTopLeft() const { return m_rect.TopLeft(); }
    CRect GetVisibleRect() const;
    // The shared picture of the art path; null for none.
    CDIB* LoadArt() const;
    bool BlitIntoImage(const CDIB* source, CPoint destPoint, CPoint sourcePoint);
    // Copies the art back over a rectangle relative to the pane.
    bool RestoreArt(const CRect& paneRelative);
    bool OverlapsBoardArea(CPoint boardPoint) const;
    // Whether the board slides while this board pane, opened at the board point, is open: when the pane
    // overlaps the board's area from that point.
    virtual bool SlidesBoard(CPoint boardPoint) const { return OverlapsBoardArea(boardPoint); }
    bool HasSavedBoard() const { return m_savedBoard != nullptr; }

private:
    void ResetGeometry_();

    ISideBar* m_host = nullptr;
    std::string m_artPath;
    std::unique_ptr<CDIB> m_image;
    std::unique_ptr<CDIB> m_savedBoard;
    bool m_coversBoard = false;
    int m_state = kClosed;
    CRect m_rect;
    CPoint m_origin;
};

// The panel of a keep or a town: a board pane on the right of the screen.
class CStructurePane : public CSideBar {
public:
    CStructurePane(ISideBar* host, bool keep);
    bool IsBoardPane() override { return true; }
    bool IsKeep() const { return m_keep; }
    // The board slides only where that shows more of the structure, at the board point, than it hides: a
    // structure clear of the pane stays where it is, one under it comes out.
    bool SlidesBoard(CPoint boardPoint) const override;

private:
    bool m_keep;
};
