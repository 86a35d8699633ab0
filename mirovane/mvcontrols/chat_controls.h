// Chat and text-entry controls: the chat display (speaker in italics, per-line colours, web links that
// open only when they are http or https, following new text or keeping the reader's place), the chat
// input, coloured and masked edits, and the chunked text source of a rich-text stream.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "platform/ui/controls.h"

namespace afxx {

class RStreamIn {
public:
    virtual ~RStreamIn() = default;
    // Up to capacity bytes into buffer; count the bytes given; 0 on success.
    virtual int Read(char* buffer, int capacity, int& count) = 0;
};

class STextIn : public RStreamIn {
public:
    // length 0: the zero-terminated text's length.
    STextIn(const char* text, int length = 0);
    explicit STextIn(const std::string& text) : STextIn(text.data(), static_cast<int>(text.size())) {}
    bool IsEmpty() const { return m_length == 0; }
    int Read(char* buffer, int capacity, int& count) override;
    // The rest of the text, read in chunks.
    std::string ReadAll();

private:
    const char* m_text;
    int m_length;
    int m_position = 0;
};

} // namespace afxx

// The selection and scroll state of a rich-text control around an insertion, so that a reader who scrolled
// back is not thrown to the bottom.
struct SRichCtrlScrollState {
    // step: how many lines from the bottom still follow (0: never); count: the line height.
    void Capture(const plat::RichTextView& control, int reserve, int count, int step);
    // Collapses the selection to the end; at end when the captured selection started there. Answers the
    // trace text.
    std::string SelEnd(plat::RichTextView& control);
    // Whether to follow the new text: out.x the lines to go, out.y the scroll position (-1 without range).
    bool FollowEnd(const plat::RichTextView& control, int reserve, CPoint& out) const;
    // The captured selection back, and the view scrolled back to the captured first visible line.
    void Restore(plat::RichTextView& control) const;

    int step = 0;
    int linesBelow = 0;
    int distanceFromBottom = 0;
    int count = 0;
    int firstVisible = 0;
    int selFirst = 0;
    int selLast = 0;
    bool atEnd = false;
    int scrollPos = 0; // the view's scroll position at capture
};

// The chat display's trace (the Debug option _LogChatDisplay, set once at start-up).
void SetChatDisplayTrace(bool on);
bool GetChatDisplayTrace();

// Effects bits of a character format.
constexpr int kEffectBold = 1;
constexpr int kEffectItalic = 2;
constexpr int kEffectUnderline = 4;

class CChatDisplay : public plat::RichTextView {
public:
    // The end-of-line policy from Debug\ChatEolPolicy (default 2).
    CChatDisplay();
    explicit CChatDisplay(int policy);
    ~CChatDisplay() override;
    bool Create(plat::Window* parent, int id);
    // height in pixels (negative as fonts take it); text colour -1: white.
    void SetupFormat(int height, int effects, COLORREF background, COLORREF text);
    // Colour -1 keeps the colour; height 0 keeps the size.
    void SetCharFormat(int effects, COLORREF colour, int height);
    // The face of the text inserted next (empty keeps it).
    void SetCharFace(const std::string& face);
    int InsertText(const std::string& text, int effects, COLORREF colour, int height);
    // Nothing for an empty text, not even the suffix.
    void InsertText(const afxx::STextIn& text, COLORREF colour, int effects, const char* suffix);
    void AppendLine(const std::string& speaker, const std::string& text, COLORREF colour);
    int GetPolicy() const { return m_policy; }
    int EnsureLineMetrics();
    // What a click on a link does: http and https addresses go to the browser; anything else is refused.
    bool OpenLink(const std::string& url);
    // The trace line of the control's lines and scroll bar (level 4, with the trace on).
    void DumpState();

protected:
    // A new size is measured again at the next use.
    void OnSize(int cx, int cy) override;

private:
    bool ScrollToPos_(int lines, int position);
    int m_policy;
    std::unique_ptr<LineMetrics> m_metrics;
    plat::CharFormat m_format;
};

class CColorEdit : public plat::Edit {
public:
    // 0 selects the defaults: whitesmoke background, black text.
    CColorEdit(COLORREF background = 0, COLORREF text = 0);
    void SetTextColor(COLORREF c) { m_textColour = c; }
    void SetBackColor(COLORREF c) { m_backColour = c; }
    void SetTransparent(bool on) { m_transparent = on; }
    COLORREF GetTextColor() const { return m_textColour; }
    COLORREF GetBackColor() const { return m_backColour; }
    bool IsTransparent() const { return m_transparent; }
    // Puts the colours on the control and, under a transparent control, invalidates the parent's pixels.
    virtual void RefreshBackground(bool erase);

protected:
    bool OnCreate() override;
    void OnVScroll(uint16_t code, int pos) override;

private:
    bool m_transparent = false;
    COLORREF m_textColour;
    COLORREF m_backColour;
};

class IChatEdit {
public:
    virtual ~IChatEdit() = default;
    virtual void SendChatLine(const std::string& line) = 0;
};

class CChatEdit : public CColorEdit {
public:
    explicit CChatEdit(IChatEdit* owner) : m_owner(owner) {}
    // Clears the input first, then hands the filtered line to the owner (nothing for an empty input).
    void SendLine();

protected:
    void OnChar(uint32_t ch, uint32_t repeat, uint32_t flags) override;
    QWidget* CreateNativeWidget(QWidget* parent) override;

private:
    IChatEdit* m_owner;
};

class CMaskedEdit : public plat::Edit {
public:
    // The refused characters.
    void SetMask(const std::string& refused);
    const std::string& GetMask() const { return m_mask; }
    // The text without refused characters, cut to the limit afterwards.
    void SetText(const std::string& text);
    void Refilter() { SetText(GetWindowText()); }

private:
    std::string m_mask;
};
