// A dialog that paints itself through one operation, and the zoom dialog built on it: a picture dialog that
// opens by growing out of a point of the screen (to 1/8, 1/4, 1/2 and the full size of its picture, 60 ms
// apart) and closes by shrinking back into it. The card zoom, the spell help and the mana dialog of the game
// are zoom dialogs.
#pragma once

#include <memory>

#include "mirovane/mvgraphics/dib.h"
#include "platform/ui/window.h"

class CPaintDialog : public plat::Dialog {
public:
    CPaintDialog(CSize templateSize, plat::Window* parent) : plat::Dialog(parent, templateSize) {}
    virtual void Draw(plat::DC&) {}

protected:
    void OnPaint(plat::DC& dc) override { Draw(dc); }
};

// Sizes in row-major order: a before b when a is less tall, or as tall and narrower.
bool SizeBelow(CSize a, CSize b);

class CZoomDialog : public CPaintDialog {
public:
    static constexpr uint32_t kZoomTickMs = 60;

    // A minimised parent is restored.
    CZoomDialog(CSize templateSize, plat::Window* parent);
    ~CZoomDialog() override;

    // The picture stretched to the window's size (the current size, or the step before while growing).
    void Draw(plat::DC& dc) override;
    // While the dialog runs its own modal loop.
    virtual bool IsModal() const { return IsModalRunning(); }

    CDIB* GetPicture() const { return m_picture.get(); }
    // The window takes the picture's size, centred on its parent.
    void FitToPicture();
    // Starts growing from the point (screen coordinates).
    void ZoomFrom(CPoint anchor);
    // Shrinks away after the time.
    void CloseAfter(uint32_t milliseconds);
    // True when already closing; otherwise marks the dialog closing.
    bool MarkClosing();
    void StartZoomOut();
    bool IsClosing() const { return m_closing; }
    bool IsShrinking() const { return m_shrinking; }
    CSize GetFullSize() const { return m_fullSize; }
    CSize GetCurrentSize() const { return m_currentSize; }
    // Where the window was last put by the animation (screen coordinates; may be empty or inverted).
    CRect GetShownRect() const { return m_shownRect; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnTimer(plat::TimerId id) override;
    void OnDestroy() override;
    // Told when the window reached its full size.
    virtual void OnZoomedIn() {}
    // Told when a zoom-out starts that was not asked for through MarkClosing.
    virtual void OnZoomOutUnasked() {}
    std::unique_ptr<CDIB>& PictureSlot() { return m_picture; }

private:
    plat::TimerId AnimationTimer_() const;
    plat::TimerId CloseTimer_() const;
    CRect ZoomRect_() const;
    void MoveTo_(const CRect& rect, bool repaint);
    bool Grow_();
    bool Shrink_();

    bool m_shrinking = false;
    bool m_firstShowPending = true;
    bool m_closing = false;
    std::unique_ptr<CDIB> m_picture;
    CPoint m_anchor;
    CSize m_fullSize;
    CSize m_stepSize;
    CSize m_currentSize;
    CRect m_shownRect;
};
