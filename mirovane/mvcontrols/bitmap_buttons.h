// Picture buttons: a button that paints a CDIB (with an optional pressed picture, 3-D edge and border),
// two-state and option buttons, a button whose enabled look is set apart from its window, and a button that
// loads its four pictures by a name stem and writes a caption onto them.
#pragma once

#include <memory>
#include <string>

#include "mirovane/mvgraphics/dib.h"
#include "platform/ui/controls.h"

constexpr int kDIBButton3D = 1;
constexpr int kDIBButtonBorder = 2;
constexpr int kDIBButtonPressedLook = 8;
constexpr int kDIBButtonGrow = 0x10;

struct SDIBButtonInit {
    SDIBButtonInit(int controlId, CPoint at, CDIB* face, plat::Window* owner)
        : id(controlId), position(at), size(face ? face->GetSize() : CSize(0, 0)), picture(face),
          parent(owner) {}
    int id;
    CPoint position;
    CSize size;
    CDIB* picture;
    plat::Window* parent;
};

class CDIBButton : public plat::OwnerDrawButton {
public:
    CDIBButton();
    // style -1: created hidden.
    CDIBButton(plat::Window* parent, int id, CDIB* picture, uint32_t style, CPoint position, CSize size,
               int flags, CDIB* pressed = nullptr);
    ~CDIBButton() override;
    virtual bool IsCentred() const { return true; }
    virtual bool Create(const SDIBButtonInit& init);
    // Size (0,0): the picture's; with kDIBButtonGrow the picture's plus 6 each way.
    bool CreateButton(plat::Window* parent, int id, CDIB* picture, uint32_t style, CPoint position,
                      CSize size, int flags, CDIB* pressed);
    void SetDown(bool down, bool redraw);
    void SetFlags(int flags, bool redraw);
    void SetPicture(CDIB* picture, bool redraw);
    void SetPressedPicture(CDIB* picture, bool redraw);
    bool IsDown() const { return m_down; }
    int GetFlags() const { return m_flags; }
    bool IsPressed(const plat::DrawItemInfo& info) const;
    void SizeToPicture();
    void SetSize(CSize size);
    // -1 in a size coordinate keeps the current one.
    void Place(CPoint position, CSize size);

protected:
    // Draws the edge, border and picture; the area inside them is written back into info.rect.
    void DrawItem(plat::DC& dc, const plat::DrawItemInfo& info) override;
    void DrawInto(plat::DC& dc, plat::DrawItemInfo& info);

private:
    void Redraw_(bool redraw);
    CDIB* m_picture = nullptr;
    CDIB* m_pressed = nullptr;
    bool m_down = false;
    int m_flags = kDIBButtonPressedLook;
};

// A button with four pictures (up, down, focus, disabled) held as CDIBs.
class CBitmapButton : public plat::OwnerDrawButton {
public:
    // Pictures named stem + U, D, F and X from the bitmaps folder's "buttons" (report mode 1); answers how
    // many loaded (0 without the U picture).
    int LoadBitmaps(const std::string& stem, bool sizeToContent);
    CDIB* GetBitmap(int which) const;
    int CountBitmaps() const;
    CSize SizeToBitmaps();

protected:
    std::unique_ptr<CDIB> m_bitmaps[4];
};

// Readies a bitmap button of a dialog once: a button without a window takes the place of the parent's
// control of that id (its rectangle, style and caption; that control's window goes and gives up the id) and
// loads its pictures by the caption. A button that has a window is left alone (true). False when the parent
// has no such control or the caption's up picture does not load.
bool AutoLoadBitmapButton(CBitmapButton& button, int id, plat::Window* parent);

class CBmpCheckButton : public CBitmapButton {
public:
    virtual void SetCheck(bool on);
    virtual bool Toggle();
    bool GetCheck() const { return IsChecked(); }
};

// Keeps its state in the Options value of its name ("on" / "off").
class CRegCheckButton : public CBmpCheckButton {
public:
    CRegCheckButton(const std::string& optionName, bool def);
    void SetCheck(bool on) override;
    bool Toggle() override;

private:
    std::string m_option;
};

class CBmpEnaButton : public CBitmapButton {
public:
    virtual void DrawOverlay(plat::DC& dc);
    virtual void SetEnabledLook(bool on);
    virtual void Enable(bool enableWindow, bool enabledLook);
    bool GetEnabledLook() const { return m_enabledLook; }
    static void DrawLabel(plat::DC* dc, const std::string& text, const plat::Font* font, COLORREF colour,
                          const CRect& rect);

protected:
    void DrawItem(plat::DC& dc, const plat::DrawItemInfo& info) override;

private:
    bool m_enabledLook = false;
};

class CBmpTextButton : public CBitmapButton {
public:
    // Colour -1: black; null font: interface font 4. Answers the pictures written.
    int DrawTextOnBitmaps(const std::string& text, COLORREF colour, const plat::Font* font);
};
