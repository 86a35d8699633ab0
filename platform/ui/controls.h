// Thin control wrappers. Each is a plat::Window whose widget is a Qt control; notifications reach the
// parent as WM_COMMAND (id, code). Text shown from peers is always plain text.
#pragma once

#include "platform/ui/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class PushButton : public Window {
public:
    std::string GetClassName() const override { return "Button"; }

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void ApplyText() override;
};

// Item states for owner drawing.
constexpr uint32_t ODS_SELECTED = 0x0001; // pressed
constexpr uint32_t ODS_DISABLED = 0x0004;
constexpr uint32_t ODS_CHECKED = 0x0008;
constexpr uint32_t ODS_FOCUS = 0x0010;

struct DrawItemInfo {
    int ctlId;
    int itemId; // list boxes: the row; buttons: 0
    uint32_t state;
    CRect rect;
    uintptr_t itemData;
};

// A button that its owner paints: DrawItem (override) or the draw handler; without either it shows
// the picture of its state: up, down (pressed), focused, disabled. Pressing it sends BN_CLICKED.
class OwnerDrawButton : public Window {
public:
    enum Picture { Up = 0, Down = 1, Focus = 2, Disabled = 3 };
    std::string GetClassName() const override { return "Button"; }
    void SetDrawHandler(std::function<void(DC&, const DrawItemInfo&)> h) { m_draw = std::move(h); }
    // The view must stay valid while the button lives (the picture class owns the pixels).
    void SetPicture(Picture which, const DibView& dib);
    bool HasPicture(Picture which) const;
    void SetChecked(bool on);
    bool IsChecked() const { return m_checked; }
    // Paints the button's current state into a DC (what its paint does).
    void PaintState(DC& dc, uint32_t state);

protected:
    virtual void DrawItem(DC& dc, const DrawItemInfo& info);
    QWidget* CreateNativeWidget(QWidget* parent) override;

private:
    std::function<void(DC&, const DrawItemInfo&)> m_draw;
    DibView m_pictures[4];
    bool m_checked = false;
};

// Static text with its own colours (CLR_NONE background: transparent). Plain text only.
// A static text lets the pointer through: a click on it is a click on the window under it.
class StaticText : public Window {
public:
    std::string GetClassName() const override { return "Static"; }
    void SetColors(COLORREF text, COLORREF background);
    // DT_LEFT, DT_CENTER or DT_RIGHT.
    void SetAlignment(uint32_t dt);

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void OnPaint(DC& dc) override;
    bool OnEraseBkgnd(DC& dc) override;

private:
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_backColor = CLR_NONE;
    uint32_t m_align = DT_LEFT;
};

// Single-line (QLineEdit) or, with ES_MULTILINE, multi-line (QPlainTextEdit) edit. A character mask
// and a length limit refuse typed characters with a beep (ThePresenter().Beep).
class Edit : public Window {
public:
    std::string GetClassName() const override { return "Edit"; }
    // Characters allowed (empty: any). Control characters (Backspace, Enter ...) are never masked.
    void SetMask(std::function<bool(char32_t)> allow) { m_mask = std::move(allow); }
    void SetAllowedChars(const std::u32string& chars);
    // Maximum length in characters; 0: none.
    void LimitText(int chars);
    int GetLimitText() const { return m_limit; }
    void SetReadOnly(bool on);
    void SetSel(int first, int last);
    void ReplaceSel(const std::string& text);
    // Whether a typed character would be taken (mask and limit); false beeps.
    bool AcceptChar(char32_t ch);
    // A multi-line edit standing in the rectangle (parent's client coordinates), its height cut to whole
    // lines of its font, so that the last line shown is never cut in half.
    void MoveToWholeLines(const CRect& rect);

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void ApplyText() override;
    // A character sent as WM_CHAR is typed into the edit.
    void OnChar(uint32_t ch, uint32_t repeat, uint32_t flags) override;

private:
    std::function<bool(char32_t)> m_mask;
    int m_limit = 0;
};

constexpr int LB_ERR = -1;

class ListBox : public Window {
public:
    std::string GetClassName() const override { return "ListBox"; }
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    std::string GetText(int index) const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int SetItemData(int index, uintptr_t data);
    // LB_ERR cast when the index is out of range.
    uintptr_t GetItemData(int index) const;
    void* GetItemDataPtr(int index) const;
    int FindStringExact(int startAfter, const std::string& text) const;
    // Owner drawing: every row goes through the handler (item height in pixels).
    void SetOwnerDraw(int itemHeight, std::function<void(DC&, const DrawItemInfo&)> draw);

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;

private:
    struct Item {
        std::string text;
        uintptr_t data = 0;
    };
    void Refill();
    std::vector<Item> m_items;
    int m_sel = LB_ERR;
    int m_itemHeight = 0;
    std::function<void(DC&, const DrawItemInfo&)> m_draw;
};

constexpr int CB_ERR = -1;

// Drop-down list (CBS_DROPDOWNLIST) or drop-down with an edit field (CBS_DROPDOWN, editable).
class ComboBox : public Window {
public:
    std::string GetClassName() const override { return "ComboBox"; }
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    std::string GetLBText(int index) const;
    int SetItemDataPtr(int index, void* data);
    void* GetItemDataPtr(int index) const;
    int FindStringExact(int startAfter, const std::string& text) const;

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void ApplyText() override;

private:
    struct Item {
        std::string text;
        void* data = nullptr;
    };
    std::vector<Item> m_items;
    int m_sel = CB_ERR;
};

// A self-painted progress bar with an optional text in the middle.
class ProgressBar : public Window {
public:
    void SetRange(int low, int high);
    int SetPos(int pos); // answers the previous position
    int GetPos() const { return m_pos; }
    void SetStep(int step) { m_step = step; }
    int StepIt();
    void SetColors(COLORREF bar, COLORREF background, COLORREF text);
    void SetBarText(const std::string& text);

protected:
    void OnPaint(DC& dc) override;

private:
    int m_low = 0, m_high = 100, m_pos = 0, m_step = 10;
    COLORREF m_bar = RGB(0, 120, 215), m_back = RGB(230, 230, 230), m_textColor = RGB(0, 0, 0);
    std::string m_barText;
};

// Character format of appended rich text (size in twips, 0: keep; face empty: keep).
struct CharFormat {
    COLORREF color = RGB(0, 0, 0);
    bool bold = false;
    bool italic = false;
    std::string face;
    int sizeTwips = 0;
};

// A scroll bar's state as the system reports it: the range min..max covers the contents, page the part
// shown; the highest position (the limit) is max - page + 1.
struct ScrollInfo {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
};

// Rich text display over QTextBrowser. Text is always inserted as plain text.
class RichTextView : public Window {
public:
    std::string GetClassName() const override { return "RichEdit20A"; }
    // Inserts at the end. follow: scroll to the end afterwards; otherwise the view stays where it was.
    void AppendText(const std::string& text, const CharFormat& fmt, bool follow = true);
    void AppendLink(const std::string& text, const std::string& url, const CharFormat& fmt,
                    bool follow = true);
    // Detected http/https/www links in appended text become links.
    void EnableLinkDetection(bool on) { m_linkify = on; }
    void SetLinkHandler(std::function<void(const std::string& url)> h) { m_onLink = std::move(h); }
    void Clear();

    // Rich-edit state queries (characters counted in the plain text).
    int GetTextLength() const;
    int GetLineCount() const;
    int GetFirstVisibleLine() const;
    void GetSel(int& first, int& last) const;
    void SetSel(int first, int last);
    std::string GetTextRange(int first, int last) const;
    void LineScroll(int lines);
    // Scrolls to a position of the vertical scroll bar (clamped to its range).
    void SetVScrollPos(int pos);
    // Vertical scroll state: false when there is no range.
    bool GetVScroll(int& pos, int& limit) const;
    // The vertical scroll bar's state; false without a window.
    bool GetVScrollInfo(ScrollInfo& info) const;
    std::string GetPlainText() const;

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;

private:
    void Insert(const std::string& text, const std::string& url, const CharFormat& fmt, bool follow);
    bool m_linkify = false;
    std::function<void(const std::string&)> m_onLink;
};

// HTML view: shows local pages; "app:" links of a local page become OnAppCommand calls and are never
// followed; other local links navigate; http/https go to the external handler (the desktop's opener
// by default); anything else is refused.
class HtmlView : public Window {
public:
    // Shows a local page; false when the file does not exist.
    bool Navigate(const std::string& path);
    // What a click on a link does: the check below, then navigation when not cancelled.
    void FollowLink(const std::string& target);
    std::string CurrentLocation() const { return m_location; }
    // The navigation check: answers true when the navigation was cancelled.
    bool OnBeforeNavigate(const std::string& target);
    void SetExternalHandler(std::function<void(const std::string& url)> h) { m_external = std::move(h); }
    int NavigationCount() const { return m_navigations; }

protected:
    // Called with the text after "app:"; the base does nothing and answers false.
    virtual bool OnAppCommand(const std::string& command);
    QWidget* CreateNativeWidget(QWidget* parent) override;

private:
    std::string m_location;
    std::function<void(const std::string&)> m_external;
    int m_navigations = 0;
};

// A small top-level tip window showing plain text.
class ToolTip {
public:
    ToolTip();
    ~ToolTip();
    // The font of the texts shown from now on (the system's until set).
    void SetFont(const Font& font);
    const Font& GetFont() const { return m_font; }
    void Show(const std::string& text, CPoint screenPos);
    void Hide();
    bool IsShown() const;
    std::string Text() const { return m_text; }

private:
    std::string m_text;
    Font m_font;
    void* m_label = nullptr; // the QLabel while it exists
};

} // namespace plat
