#include "mirovane/mvcontrols/chat_controls.h"

#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/net/desktop_open.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/pttext/escaper.h"

namespace afxx {

STextIn::STextIn(const char* text, int length)
    : m_text(text ? text : ""),
      m_length(length > 0 ? length : static_cast<int>(std::strlen(text ? text : ""))) {}

int STextIn::Read(char* buffer, int capacity, int& count) {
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

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kWhitesmoke = RGB(245, 245, 245);

} // namespace

CChatDisplay::CChatDisplay()
    : CChatDisplay(SRegistry(std::string(), "Debug", SRegistry::kQuery).Query("ChatEolPolicy", 2)) {}

CChatDisplay::CChatDisplay(int policy) : m_policy(policy) {}

CChatDisplay::~CChatDisplay() {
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
    if (Widget()) {
        QPalette pal = Widget()->palette();
        pal.setColor(QPalette::Base,
                     QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
        Widget()->setPalette(pal);
    }
    m_format.face = GetFontName().substr(0, 31);
    SetCharFormat(effects, text == plat::CLR_NONE ? kWhite : text, height);
    EnsureLineMetrics();
    SetSel(GetTextLength(), GetTextLength());
}

void CChatDisplay::SetCharFormat(int effects, COLORREF colour, int height) {
    m_format.bold = (effects & kEffectBold) != 0;
    m_format.italic = (effects & kEffectItalic) != 0;
    if (colour != plat::CLR_NONE)
        m_format.color = colour;
    if (height != 0)
        m_format.sizeTwips = std::abs(height) * 15; // pixels at 96 dpi to twips
}

int CChatDisplay::InsertText(const std::string& text, int effects, COLORREF colour, int height) {
    SetCharFormat(effects, colour, height);
    const int before = GetTextLength();
    AppendText(text, m_format, false);
    return GetTextLength() - before;
}

void CChatDisplay::InsertText(const afxx::STextIn& text, COLORREF colour, int effects, const char* suffix) {
    if (text.IsEmpty())
        return;
    SetCharFormat(effects, colour, 0);
    afxx::STextIn copy = text;
    AppendText(copy.ReadAll(), m_format, false);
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
    EnsureLineMetrics();
    // The reader's state before the line.
    int first = 0, last = 0;
    GetSel(first, last);
    const bool atEnd = first == GetTextLength();
    int pos = 0, limit = 0;
    const bool scrolls = GetVScroll(pos, limit);
    const int unitsBelow = scrolls ? limit - pos : 0;
    const int lineHeight = std::max(1, m_metrics->lineHeight);
    if (!speaker.empty())
        InsertText(afxx::STextIn(speaker), colour, kEffectItalic, text.empty() ? nullptr : ": ");
    if (!text.empty())
        InsertText(afxx::STextIn(text), colour, 0, nullptr);
    InsertText(afxx::STextIn("\r\n"), colour, 0, nullptr);
    UpdateWindow();
    const bool follow = m_policy != 0 && atEnd && m_policy * lineHeight >= unitsBelow;
    int newPos = 0, newLimit = 0;
    if (follow) {
        SetSel(GetTextLength(), GetTextLength());
        if (GetVScroll(newPos, newLimit))
            LineScroll(newLimit);
    } else {
        // The view and the selection stay where the reader had them.
        SetSel(first, last);
    }
}

// ---------------------------------------------------------------------------------------------------

CColorEdit::CColorEdit(COLORREF background, COLORREF text)
    : m_textColour(text == 0 ? RGB(0, 0, 0) : text),
      m_backColour(background == 0 ? kWhitesmoke : background) {}

bool CColorEdit::OnCreate() {
    RefreshBackground(true);
    return true;
}

void CColorEdit::RefreshBackground(bool) {
    if (!Widget())
        return;
    QPalette pal = Widget()->palette();
    pal.setColor(QPalette::Text,
                 QColor(GetRValue(m_textColour), GetGValue(m_textColour), GetBValue(m_textColour)));
    const QColor back =
        m_transparent ? QColor(0, 0, 0, 0)
                      : QColor(GetRValue(m_backColour), GetGValue(m_backColour), GetBValue(m_backColour));
    pal.setColor(QPalette::Base, back);
    Widget()->setPalette(pal);
    Widget()->update();
}

void CChatEdit::SendLine() {
    const std::string text = GetWindowText();
    SetWindowText("");
    if (text.empty() || !m_owner)
        return;
    m_owner->SendChatLine(GetChatWordFilter().Escape(text));
}

void CChatEdit::OnChar(uint32_t ch, uint32_t repeat, uint32_t flags) {
    if (ch == '\r') {
        SendLine();
        return;
    }
    CColorEdit::OnChar(ch, repeat, flags);
}

QWidget* CChatEdit::CreateNativeWidget(QWidget* parent) {
    QWidget* w = CColorEdit::CreateNativeWidget(parent);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(line, &QLineEdit::returnPressed, [serial = TargetSerial()] {
            if (auto* self = static_cast<CChatEdit*>(plat::MessageTarget::FromSerial(serial)))
                self->SendLine();
        });
    }
    return w;
}

void CMaskedEdit::SetMask(const std::string& refused) {
    m_mask = refused;
    std::sort(m_mask.begin(), m_mask.end());
    plat::Edit::SetMask([this](char32_t c) {
        return c > 0x7F || !std::binary_search(m_mask.begin(), m_mask.end(), static_cast<char>(c));
    });
}

void CMaskedEdit::SetText(const std::string& text) {
    std::string kept;
    for (char c : text) {
        if (!std::binary_search(m_mask.begin(), m_mask.end(), c))
            kept += c;
    }
    if (GetLimitText() > 0 && static_cast<int>(kept.size()) > GetLimitText())
        kept.resize(static_cast<size_t>(GetLimitText()));
    SetWindowText(kept);
}
