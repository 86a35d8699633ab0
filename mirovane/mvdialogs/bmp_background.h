// The two bases of every window drawn on a picture: a dialog and a view whose window takes the picture's
// size, painted picture first and then whatever the derived class draws over it (through an off-screen
// buffer when asked, so that both reach the screen in one copy).
#pragma once

#include <memory>
#include <string>

#include "mirovane/mvgraphics/filedib.h"
#include "mirovane/mvguru/guru_controls.h"
#include "platform/ui/window.h"

class CBmpBackgroundDlg : public plat::Dialog {
public:
    // picture: the picture file's full path (empty or missing: no picture; the window keeps templateSize).
    // A null parent is replaced by the default parent. origin (0, 0) centres the dialog; otherwise it is the
    // top-left corner in the parent's client coordinates (on the screen without a parent). offset: where the
    // picture is drawn.
    CBmpBackgroundDlg(const std::string& picture, CSize templateSize, plat::Window* parent,
                      bool doubleBuffered, CPoint origin = {}, CPoint offset = {});
    // No picture and no buffer until Create.
    CBmpBackgroundDlg();
    ~CBmpBackgroundDlg() override;

    // The modeless form: creates the window, then the picture and buffer, and fits the window to the picture.
    bool Create(const std::string& picture, CSize templateSize, plat::Window* parent, bool doubleBuffered,
                CPoint origin = {}, CPoint offset = {});

    // Frees buffer and picture (both null afterwards).
    virtual void FreeBackground();
    // Draws over the picture; nothing here.
    virtual void DrawForeground(plat::DC&) {}

    // When the picture loads: the window takes its size and is placed.
    void FitToPicture();
    // Centred for origin (0, 0), else moved to the origin at the picture's size.
    void Place();
    void SetOrigin(CPoint origin);
    CPoint GetOrigin() const { return m_origin; }
    CDIB* GetPictureDIB() const;
    CSize GetPictureSize() const;
    bool HasBuffer() const { return m_buffer != nullptr; }
    // Picture, foreground, then (with a buffer) the whole buffer copied to dc.
    void Paint(plat::DC& dc);
    // Repaints at once.
    void Redraw();

protected:
    bool OnInitDialog() override;
    void OnPaint(plat::DC& dc) override;
    bool OnEraseBkgnd(plat::DC&) override { return true; }
    void OnDestroy() override;

private:
    void PrepareBuffer_();

    CPoint m_origin;
    std::unique_ptr<CFileDIB> m_picture;
    std::unique_ptr<CDoubleBuffer> m_buffer;
    bool m_bufferPrepared = false;
};

// A view (a child window of the main frame) on a picture: the swappable screens derive from it.
class CBmpBackgroundView : public plat::Window {
public:
    CBmpBackgroundView(const std::string& picture, bool doubleBuffered);
    ~CBmpBackgroundView() override;

    // Creates the window and runs OnInitialUpdate.
    bool Create(plat::Window* parent, const CRect& rect, int id);
    // The window takes the picture's size (keeping its top-left corner) and the buffer is prepared.
    virtual void OnInitialUpdate();
    virtual void DrawForeground(plat::DC&) {}
    // The picture, the foreground, the buffer copied to dc.
    void OnDraw(plat::DC& dc);
    CDIB* GetPictureDIB() const;
    CSize GetPictureSize() const;

protected:
    void OnPaint(plat::DC& dc) override { OnDraw(dc); }
    bool OnEraseBkgnd(plat::DC&) override { return true; }

private:
    std::unique_ptr<CFileDIB> m_picture;
    std::unique_ptr<CDoubleBuffer> m_buffer;
    bool m_bufferPrepared = false;
};
