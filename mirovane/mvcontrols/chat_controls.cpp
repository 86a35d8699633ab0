/*
 * Shows chat text and takes chat input. Appending a line captures the scroll state, inserts the
 * text, and then either follows the end or puts the reader's view back, depending on where the
 * selection and the scroll bar stood before. The line metrics this needs are computed on demand
 * and dropped on a resize, so code must call EnsureLineMetrics before it uses them. The edit
 * fields add their own colours, sending on Enter and a list of refused characters.
 */
#include "mirovane/mvcontrols/chat_controls.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "mirovane/mvcontrols/rich_scroll.h"
#include "mirovane/mvgraphics/ui/window_tools.h"
#include "platform/net/desktop_open.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"

namespace afxx {

// The text is pointed to, not copied, so it must outlive the reading. A length of 0 does not mean
// empty: it has the text measured up to its terminating zero.
STextIn::STextIn(const char* text, int length)
    : m_text(text ? text : ""),
      m_length(length > 0 ? length : static_cast<int>(std::strlen(text ? text : ""))) {}

int STextIn::Read(char* buffer, int capacity, int& count) {
    // The end shows as a count of 0, not as an error: with 10 characters, position 8 and capacity
    // 4 this gives 2, and the next call 0. ReadAll stops on that count, and a second ReadAll gets
    // nothing because the position stays at the end.
    const int n = std::max(0, std::min(m_length - m_position, capacity));
    count = n;
    if (n > 0)
        std::memcpy(buffer, m_text + m_position, static_cast<size_t>(n));
    m_position += n;
    return 0;
}

std::string STextIn::ReadAll() {
    std::string out;
    char chunk[4096];
    int count = 0;
    while (Read(chunk, sizeof chunk, count) == 0 && count > 0)
        out.append(chunk, static_cast<size_t>(count));
    return out;
}

} // namespace afxx

namespace {

constexpr COLORREF kChatWhite = RGB(255, 255, 255);
constexpr COLORREF kWhitesmoke = RGB(245, 245, 245);

bool g_chatTrace = false;

void Trace(const std::string& line) {
    if (g_chatTrace)
        Log(kLogMilestone) << line << std::endl;
}

} // namespace

void SetChatDisplayTrace(bool on) {
    g_chatTrace = on;
}

bool GetChatDisplayTrace() {
    return g_chatTrace;
}

void SRichCtrlScrollState::Capture(const plat::RichTextView& control, int reserve, int lineHeight,
                                   int policy) {
    // Here step holds the policy, a number of lines, and count the height of one line, so step *
    // count is a distance that can be compared with the scroll bar. Without a scroll bar the
    // distance from the bottom is 0, and the view counts as being at the bottom.
    step = policy;
    count = lineHeight;
    firstVisible = control.GetFirstVisibleLine();
    linesBelow = control.GetLineCount() - reserve - firstVisible;
    int pos = 0, limit = 0;
    distanceFromBottom = control.GetVScroll(pos, limit) ? limit - pos : 0;
    scrollPos = pos;
    control.GetSel(selFirst, selLast);
    atEnd = false;
}

std::string SRichCtrlScrollState::SelEnd(plat::RichTextView& control) {
    // Needs Capture first: it moves the caret to the end of the text and compares where it lands
    // with the captured selection start. The two are equal if the reader's selection began at the
    // very end.
    const int length = control.GetTextLength();
    control.SetSel(length, length);
    int first = 0, last = 0;
    control.GetSel(first, last);
    atEnd = first == selFirst;
    std::ostringstream s;
    s << "SRCS::SelEnd(): len " << std::setw(3) << length << ", old " << std::setw(3) << selFirst << ", new "
      << std::setw(3) << first << ": " << (atEnd ? "at end!" : "amidst");
    return s.str();
}

bool SRichCtrlScrollState::FollowEnd(const plat::RichTextView& control, int reserve, CPoint& out) const {
    if (step == 0 || !atEnd || step * count < distanceFromBottom)
        return false;
    const int first = control.GetFirstVisibleLine();
    out.x = std::max(control.GetLineCount() - reserve - first - step, -first);
    int pos = 0, limit = 0;
    out.y = control.GetVScroll(pos, limit) ? std::max(0, limit - step * count) : -1;
    return true;
}

void SRichCtrlScrollState::Restore(plat::RichTextView& control) const {
    // The selection goes first, so that a scroll it may cause is undone by setting the position.
    control.SetSel(selFirst, selLast);
    // Back to the captured first visible line: the view's lines need not all be one height, so it goes back
    // to the position it had, which the text added below does not move.
    control.SetVScrollPos(scrollPos);
}

// The policy is how many lines from the bottom the view may be and still follow new text.
CChatDisplay::CChatDisplay()
    : CChatDisplay(SRegistry(std::string(), "Debug", SRegistry::kQuery).Query("ChatEolPolicy", 2)) {}

CChatDisplay::CChatDisplay(int policy) : m_policy(policy) {}

CChatDisplay::~CChatDisplay() {
    // The link handler holds a pointer to this object, so the window goes before the members do.
    DestroyWindow();
}

bool CChatDisplay::Create(plat::Window* parent, int id) {
    EnableLinkDetection(true);
    SetLinkHandler([this](const std::string& url) { OpenLink(url); });
    return plat::RichTextView::Create(parent, CRect(0, 0, 0, 0), id,
                                      plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL |
                                          plat::ES_READONLY | plat::ES_MULTILINE);
}

bool CChatDisplay::OpenLink(const std::string& url) {
    // Chat comes from other players: only web pages are opened, never files or programs.
    return plat::OpenWebAddress(url);
}

void CChatDisplay::SetupFormat(int height, int effects, COLORREF background, COLORREF text) {
    SetBackgroundColor(background);
    // The palette can be set only once the native widget exists, so this part has no effect before
    // Create.
    if (Widget()) {
        QPalette pal = Widget()->palette();
        pal.setColor(QPalette::Base,
                     QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
        Widget()->setPalette(pal);
    }
    // A Windows font description holds 31 characters of a face name plus the terminating zero.
    m_format.face = GetFontName().substr(0, 31);
    SetCharFormat(effects, text == plat::CLR_NONE ? kChatWhite : text, height);
    const int visible = EnsureLineMetrics();
    // The state itself is thrown away; what remains is the caret at the end of the text, which
    // lets the first appended line count as followed.
    SRichCtrlScrollState state;
    state.Capture(*this, visible, m_metrics->lineHeight, m_policy);
    Trace(state.SelEnd(*this));
}

void CChatDisplay::SetCharFormat(int effects, COLORREF colour, int height) {
    // Bold and italic are replaced on each call, while CLR_NONE and height 0 keep the colour and
    // size of the previous one.
    m_format.bold = (effects & kEffectBold) != 0;
    m_format.italic = (effects & kEffectItalic) != 0;
    if (colour != plat::CLR_NONE)
        m_format.color = colour;
    // The sign is ignored: -12 and 12 both give 180 twips, which is 9 points.
    if (height != 0)
        m_format.sizeTwips = std::abs(height) * 15; // pixels at 96 dpi to twips
}

void CChatDisplay::SetCharFace(const std::string& face) {
    if (!face.empty())
        m_format.face = face;
}

int CChatDisplay::InsertText(const std::string& text, int effects, COLORREF colour, int height) {
    SetCharFormat(effects, colour, height);
    // The growth is measured on the control, so the answer is in its own count of characters.
    const int before = GetTextLength();
    AppendText(text, m_format, false);
    return GetTextLength() - before;
}

void CChatDisplay::InsertText(const afxx::STextIn& text, COLORREF colour, int effects, const char* suffix) {
    // Empty text leaves out the suffix as well.
    if (text.IsEmpty())
        return;
    SetCharFormat(effects, colour, 0);
    // Reading moves the position, so a copy is read and the caller's text can be used again.
    afxx::STextIn copy = text;
    afxx::StreamIn(*this, afxx::MakeEditStream(copy), m_format);
    if (suffix)
        AppendText(suffix, m_format, false);
}

int CChatDisplay::EnsureLineMetrics() {
    if (!m_metrics) {
        m_metrics = std::make_unique<LineMetrics>();
        ComputeLineMetrics(this, *m_metrics);
    }
    return m_metrics->VisibleLines();
}

void CChatDisplay::AppendLine(const std::string& speaker, const std::string& text, COLORREF colour) {
    DumpState();
    const int visible = EnsureLineMetrics();
    // The state must be captured before anything is inserted; afterwards the new lines would count
    // as distance from the bottom.
    SRichCtrlScrollState state;
    state.Capture(*this, visible, m_metrics->lineHeight, m_policy);
    // SelEnd runs even with tracing off, and it has to: it sets atEnd, which FollowEnd tests.
    Trace(state.SelEnd(*this));
    // Speaker "Guest" with text "hi" gives "Guest: hi"; a speaker alone gets no colon.
    if (!speaker.empty())
        InsertText(afxx::STextIn(speaker), colour, kEffectItalic, text.empty() ? nullptr : ": ");
    if (!text.empty())
        InsertText(afxx::STextIn(text), colour, 0, nullptr);
    InsertText(afxx::STextIn("\r\n"), colour, 0, nullptr);
    UpdateWindow();
    DumpState();
    CPoint to;
    if (state.FollowEnd(*this, EnsureLineMetrics(), to)) {
        // Moves the caret to the new end. Without this the next line would find it before the end
        // and stop following.
        Trace(state.SelEnd(*this));
        ScrollToPos_(to.x, to.y);
    } else {
        // The view and the selection stay where the reader had them.
        state.Restore(*this);
    }
}

// The line count goes only to the trace. The position decides whether to scroll at all: -1 stops
// here, and any other value leads to the scroll bar's limit.
bool CChatDisplay::ScrollToPos_(int lines, int position) {
    if (g_chatTrace) {
        Trace("CCD::ScrollToPos_(" + std::to_string(lines) + ", " + std::to_string(position) + "):");
        DumpState();
    }
    int pos = 0, limit = 0;
    if (!GetVScroll(pos, limit) || position == -1)
        return false;
    Trace("  LineScroll(-1)");
    LineScroll(-1);
    // The system moves only the scroll bar's thumb here, and its view keeps the end of the text at the
    // bottom. This view's thumb is the view itself: the end of the text is at its limit.
    Trace("  SetScrollPos(" + std::to_string(position) + ")");
    if (GetVScroll(pos, limit))
        SetVScrollPos(limit);
    DumpState();
    return true;
}

void CChatDisplay::DumpState() {
    if (!g_chatTrace)
        return;
    std::ostringstream s;
    s << "CREC: lines " << std::setw(2) << GetLineCount() << ", first " << std::setw(2)
      << GetFirstVisibleLine();
    plat::ScrollInfo info;
    if (GetVScrollInfo(info))
        s << "; page " << std::setw(3) << info.page << ", pos " << std::setw(3) << info.pos << " ["
          << info.min << ", " << std::setw(3) << info.max << "]";
    int pos = 0, limit = 0;
    if (GetVScroll(pos, limit))
        s << "; limit " << limit;
    else
        s << "; no scrollbar";
    Log(kLogMilestone) << s.str() << std::endl;
}

void CChatDisplay::OnSize(int cx, int cy) {
    // The number of visible lines depends on the size, so the next EnsureLineMetrics computes it
    // anew.
    m_metrics.reset();
    plat::RichTextView::OnSize(cx, cy);
}

// ---------------------------------------------------------------------------------------------------

CColorEdit::CColorEdit(COLORREF background, COLORREF text)
    : m_textColour(text == 0 ? RGB(0, 0, 0) : text),
      m_backColour(background == 0 ? kWhitesmoke : background) {}

bool CColorEdit::OnCreate() {
    // The colours are applied to the native widget, so they have to wait until it has been
    // created.
    RefreshBackground(true);
    return true;
}

void CColorEdit::OnVScroll(uint16_t code, int pos) {
    // The text scrolls but the picture showing through a transparent field does not, so the field
    // is repainted after the base class has scrolled.
    plat::Edit::OnVScroll(code, pos);
    if (m_transparent)
        RefreshBackground(true);
}

void CColorEdit::RefreshBackground(bool erase) {
    if (!Widget())
        return;
    InvalidateUnderWindow(this, erase);
    QPalette pal = Widget()->palette();
    pal.setColor(QPalette::Text,
                 QColor(GetRValue(m_textColour), GetGValue(m_textColour), GetBValue(m_textColour)));
    const QColor back =
        m_transparent ? QColor(0, 0, 0, 0)
                      : QColor(GetRValue(m_backColour), GetGValue(m_backColour), GetBValue(m_backColour));
    pal.setColor(QPalette::Base, back);
    Widget()->setPalette(pal);
    // A transparent field shows the picture under it: no frame and no background of its own.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(Widget())) {
        // A multi-line field paints its background through its viewport, which has a fill switch
        // of its own; a single-line field has no viewport.
        area->setFrameShape(m_transparent ? QFrame::NoFrame : QFrame::StyledPanel);
        area->viewport()->setAutoFillBackground(!m_transparent);
    } else if (auto* line = qobject_cast<QLineEdit*>(Widget())) {
        line->setFrame(!m_transparent);
    }
    Widget()->setAutoFillBackground(!m_transparent);
    Widget()->update();
}

void CChatEdit::SendLine() {
    const std::string text = GetWindowText();
    // The field is emptied before the checks, so it clears even without an owner. Should Enter
    // arrive both as a character and through the widget's signal, the second call finds no text
    // and sends nothing.
    SetWindowText("");
    if (text.empty() || !m_owner)
        return;
    m_owner->SendChatLine(GetChatWordFilter().Escape(text));
}

void CChatEdit::OnChar(uint32_t ch, uint32_t repeat, uint32_t flags) {
    // Return is not passed on, so it sends the line instead of entering a line break.
    if (ch == '\r') {
        SendLine();
        return;
    }
    CColorEdit::OnChar(ch, repeat, flags);
}

QWidget* CChatEdit::CreateNativeWidget(QWidget* parent) {
    QWidget* w = CColorEdit::CreateNativeWidget(parent);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // The connection keeps the serial, not the pointer: if the lookup no longer finds the
        // edit, the signal is ignored.
        QObject::connect(line, &QLineEdit::returnPressed, [serial = TargetSerial()] {
            if (auto* self = static_cast<CChatEdit*>(plat::MessageTarget::FromSerial(serial)))
                self->SendLine();
        });
    }
    return w;
}

void CMaskedEdit::SetMask(const std::string& refused) {
    m_mask = refused;
    // Both this filter and SetText use a binary search, which needs the characters sorted.
    std::sort(m_mask.begin(), m_mask.end());
    plat::Edit::SetMask([this](char32_t c) {
        // The range test comes first because the cast would cut wider characters down: U+012F
        // would become 0x2F, a slash, and be refused with it.
        return c > 0x7F || !std::binary_search(m_mask.begin(), m_mask.end(), static_cast<char>(c));
    });
}

void CMaskedEdit::SetText(const std::string& text) {
    std::string kept;
    for (char c : text) {
        if (!std::binary_search(m_mask.begin(), m_mask.end(), c))
            kept += c;
    }
    // The limit applies after the refused characters are gone: with '/' refused and a limit of 4,
    // "a/bcde" gives "abcd". A limit of 0 means no cut.
    if (GetLimitText() > 0 && static_cast<int>(kept.size()) > GetLimitText())
        kept.resize(static_cast<size_t>(GetLimitText()));
    SetWindowText(kept);
}
