/*
 * Implements drawing contexts, fonts and text layout on top of Qt's QPainter, QFont and QImage. A
 * DC keeps its colours, pen, brush, font and clip in its own state and hands them to the painter
 * when a drawing call needs them, so most setters and measurements also work with no painter
 * attached. Attach and Detach bracket the use of a painter with save and restore, and SaveDC and
 * RestoreDC nest further pairs inside, so the saved-state list and the painter's stack must move
 * together. Text passes through prefix removal, wrapping and shortening before it is measured or
 * drawn. ImageDC supplies its own image and painter, and its pixels can be read back.
 */
#include "platform/ui/dc.h"

#include "platform/ui/widget_internal.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace plat {

namespace {

QRect QRectOf(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Folds case byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which bytes above 127 can be where char is signed.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Asks the font database once per spelling of a face and remembers the answer, so a font installed
// later goes unnoticed for a face already asked about. Without a QGuiApplication the database
// cannot be used: the answer is then false and is not cached, so a later call can still find the
// face.
bool FamilyInstalled(const std::string& face) {
    if (face.empty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    static std::map<std::string, bool> cache;
    auto it = cache.find(face);
    if (it != cache.end())
        return it->second;
    const bool has = QFontDatabase::families().contains(QString::fromStdString(face), Qt::CaseInsensitive);
    cache.emplace(face, has);
    return has;
}

// One laid-out line of DrawText: its characters and the positions of its mnemonic characters.
struct TextLine {
    QString text;
    // Indices into text after the ampersands are gone, not into the caller's string.
    std::vector<qsizetype> marks;
};

// Measuring with tab stops: with expandTabs a tab moves to the next multiple of tabWidth.
struct TextMeasure {
    // A reference: the metrics must outlive this object.
    const QFontMetrics& fm;
    bool expandTabs;
    int tabWidth;

    int Advance(const QString& s) const {
        if (!expandTabs || !s.contains(u'\t'))
            return fm.horizontalAdvance(s);
        int x = 0;
        qsizetype start = 0;
        for (;;) {
            const qsizetype tab = s.indexOf(u'\t', start);
            x += fm.horizontalAdvance(s.mid(start, (tab < 0 ? s.size() : tab) - start));
            if (tab < 0)
                return x;
            // The next stop is strictly beyond x: with tabWidth 48, x = 50 goes to 96, and x = 48
            // also goes to 96 rather than staying. tabWidth must be above zero; DrawText ensures
            // that by using at least one pixel per character.
            x = (x / tabWidth + 1) * tabWidth;
            start = tab + 1;
        }
    }
};

// Windows mnemonic handling: "&&" is "&", a lone "&" disappears and marks the character after it.
TextLine WithPrefixes(const QString& s, bool prefixes) {
    // With prefixes off, ampersands stay as text and nothing is marked. Otherwise "A&&B &C"
    // becomes "A&B C" with a mark at 4, the index of the C.
    if (!prefixes)
        return {s, {}};
    TextLine out;
    out.text.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            if (i + 1 < s.size() && s[i + 1] == u'&') {
                out.text += u'&';
                ++i;
            } else if (i + 1 < s.size()) {
                // The ampersand itself is not appended, so the current output size is the index
                // the next character will get. An ampersand at the very end has no character to
                // mark and just disappears.
                out.marks.push_back(out.text.size());
            }
            continue;
        }
        out.text += s[i];
    }
    return out;
}

// Cuts out the half-open range [start, end) and moves its marks to the new origin: a mark at 6
// becomes 2 when start is 4. Marks outside the range are dropped.
TextLine SubLine(const TextLine& line, qsizetype start, qsizetype end) {
    TextLine out{line.text.mid(start, end - start), {}};
    for (qsizetype m : line.marks) {
        if (m >= start && m < end)
            out.marks.push_back(m - start);
    }
    return out;
}

// Greedy word wrap at blanks; a word wider than the width stays whole on its own line. Leading blanks stay
// with the first word; blanks where a line breaks take no room.
void WrapParagraph(const TextLine& para, const TextMeasure& tm, int width, std::vector<TextLine>& out) {
    // lineEnd trails behind the scan: it stays at the end of the last word that fitted, so blanks
    // after it are cut both at a break and at the end of a paragraph that has words. Only the
    // space character separates words; tabs count as part of a word.
    const QString& p = para.text;
    const qsizetype n = p.size();
    auto skip = [&](qsizetype i, bool blanks) {
        while (i < n && (p[i] == u' ') == blanks)
            ++i;
        return i;
    };
    qsizetype lineStart = 0;
    // The first word is accepted without measuring, which is why a line is never empty because of
    // an overlong word. An empty paragraph gives 0 here, skips the loop and still yields one empty
    // line, so blank lines keep their height.
    qsizetype lineEnd = skip(skip(0, true), false);
    qsizetype i = lineEnd;
    for (;;) {
        const qsizetype wordStart = skip(i, true);
        if (wordStart >= n)
            break;
        const qsizetype wordEnd = skip(wordStart, false);
        // Measures from the line's start rather than adding word widths, so blanks between words
        // and tab stops are counted as they will be drawn.
        if (tm.Advance(p.mid(lineStart, wordEnd - lineStart)) <= width) {
            lineEnd = wordEnd;
        } else {
            out.push_back(SubLine(para, lineStart, lineEnd));
            lineStart = wordStart;
            lineEnd = wordEnd;
        }
        i = wordEnd;
    }
    out.push_back(SubLine(para, lineStart, lineEnd));
}

// Shortens a line that is wider than the width so that it ends in "…" (end and word ellipsis), or so that
// "…" replaces the middle of a path and its last part stays (path ellipsis).
void Elide(TextLine& line, const TextMeasure& tm, int width, uint32_t format) {
    // Lines that already fit are left untouched, even under an ellipsis flag.
    if (tm.Advance(line.text) <= width)
        return;
    const QString dots(QChar(0x2026));
    QString tail;
    if (format & DT_PATH_ELLIPSIS) {
        // The last separator of either kind starts the tail, so "a\b\c.txt" keeps "\c.txt". If
        // that tail and the dots alone are too wide, or the separator is the first character, tail
        // stays empty and the line is shortened at its end instead.
        const qsizetype sep = std::max(line.text.lastIndexOf(u'\\'), line.text.lastIndexOf(u'/'));
        if (sep > 0 && tm.Advance(dots + line.text.mid(sep)) <= width)
            tail = line.text.mid(sep);
    }
    // The head may not reach into the tail, so no character can appear twice.
    const qsizetype headMax = line.text.size() - tail.size();
    qsizetype keep = 0;
    // The longest head that fits with the dots (and the kept tail).
    qsizetype lo = 0, hi = headMax;
    // Binary search over head lengths, relying on a longer head not being narrower. If no length
    // fits, keep remains 0 and the result is the dots plus any tail, which may then be wider than
    // the width.
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (tm.Advance(line.text.left(mid) + dots + tail) <= width) {
            keep = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    std::vector<qsizetype> marks;
    for (qsizetype m : line.marks) {
        // Marks beyond the kept head are dropped, since their positions no longer match the
        // shortened text.
        if (m < keep)
            marks.push_back(m);
    }
    line.text = line.text.left(keep) + dots + tail;
    line.marks = std::move(marks);
}

} // namespace

// Built once through Font, so the default face gets the same substitution as a selected one. The
// first call fixes the result for the rest of the process.
QFont DefaultQFont() {
    static const QFont font = [] {
        Font f;
        f.CreateFontIndirect(DefaultLogFont());
        return f.impl()->font;
    }();
    return font;
}

LogFont DefaultLogFont() {
    LogFont lf;
    // Eight points at 96 dots per inch: 8 * 96 / 72 is 10.67, rounded to 11; negative because it
    // is a character height.
    lf.lfHeight = -11;
    lf.lfFaceName = "MS Sans Serif";
    return lf;
}

COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_INFOTEXT:
        return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_INFOBK:
        return RGB(255, 255, 225);
    default:
        return RGB(0, 0, 0);
    }
}

std::string SubstituteFace(const std::string& face) {
    if (FamilyInstalled(face))
        return face;
    // Metric-compatible stand-ins, so that layouts made for the Windows faces wrap where they did.
    static const std::map<std::string, std::string> table = {
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},
        {"segoe ui", "Liberation Sans"},
        {"arial rounded mt bold", "Liberation Sans"},
        {"verdana", "DejaVu Sans"},
        {"times new roman", "Liberation Serif"},
        {"exocet", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
    };
    auto it = table.find(Lower(face));
    // The two branches differ in value category, so the result is a temporary string whose life
    // the const reference extends to the end of the function.
    const std::string& wanted = it != table.end() ? it->second : std::string("Liberation Sans");
    if (FamilyInstalled(wanted) || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return wanted;
    return "DejaVu Sans";
}

// ---------------------------------------------------------------------------------------------------

Font::Font() = default;
Font::~Font() = default;
Font::Font(const Font&) = default;
Font& Font::operator=(const Font&) = default;

// Fills a fresh Impl and swaps it in at the end. Copies of a Font share their Impl, so changing
// the old one in place would alter fonts already selected into a DC or a saved state.
bool Font::CreateFontIndirect(const LogFont& lf) {
    auto impl = std::make_shared<Impl>();
    QFont& f = impl->font;
    f.setFamily(QString::fromStdString(SubstituteFace(lf.lfFaceName)));
    if (lf.lfHeight < 0) {
        f.setPixelSize(-lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell height (ascent + descent): the largest size whose cell fits.
        int px = lf.lfHeight;
        f.setPixelSize(px);
        // Steps down one pixel at a time until ascent plus descent fits the requested cell,
        // stopping at 1 because a pixel size must be positive.
        while (px > 1 && QFontMetrics(f).height() > lf.lfHeight)
            f.setPixelSize(--px);
    } else {
        f.setPixelSize(-DefaultLogFont().lfHeight);
    }
    // Zero means no preference and becomes 400; other values are held to 100 to 900, so 1000
    // becomes 900.
    const int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp(lf.lfWeight, 100, 900);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        f.setStyleStrategy(QFont::NoAntialias);
    else if (lf.lfQuality == ANTIALIASED_QUALITY)
        f.setStyleStrategy(QFont::PreferAntialias);
    // Keeps the request as given, not the substituted family. ExtTextOut reads the escapement from
    // here, because the QFont does not carry it.
    m_lf = lf;
    m_impl = std::move(impl);
    return true;
}

bool Font::CreatePointFont(int pointTenths, const std::string& face) {
    LogFont lf;
    // Points to pixels at 96 dots per inch, rounded.
    lf.lfHeight = -static_cast<int32_t>(std::lround(pointTenths * 96.0 / 720.0));
    lf.lfFaceName = face;
    return CreateFontIndirect(lf);
}

bool Font::IsCreated() const {
    return m_impl != nullptr;
}

std::string Font::ActualFamily() const {
    return m_impl ? m_impl->font.family().toStdString() : std::string();
}

bool DibView::IsValid() const {
    if (width <= 0 || height <= 0 || !bits)
        return false;
    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    // The smallest stride is the packed row rounded up to whole bytes: 3 pixels at 24 bits need 9.
    // The product is formed in 64 bits so a large width cannot overflow, and a negative stride
    // fails the test. The length of the buffer behind bits is not known here and remains the
    // caller's duty.
    if (stride < (static_cast<int64_t>(width) * bitCount + 7) / 8)
        return false;
    if (bitCount == 8 && (!palette || paletteSize <= 0 || paletteSize > 256))
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------

DC::DC() = default;

DC::DC(QPainter* painter) {
    Attach(painter, painter && painter->device()
                        ? CRect(0, 0, painter->device()->width(), painter->device()->height())
                        : CRect());
}

DC::~DC() {
    Detach();
}

// Undoes one painter save for each state still in m_saved plus the one made by Attach, hence the
// <= in the loop. Clearing m_painter makes a second call harmless, which ImageDC's destructor
// relies on.
void DC::Detach() {
    if (m_painter) {
        for (size_t i = 0; i <= m_saved.size(); ++i)
            m_painter->restore();
    }
    m_painter = nullptr;
    m_saved.clear();
}

// Saves the painter's state so that Detach can give it back unchanged. The painter is not owned
// and must live until Detach. An earlier painter is not released here, and the DC's own state is
// left as it is.
void DC::Attach(QPainter* painter, CRect bounds) {
    m_painter = painter;
    m_bounds = bounds;
    if (m_painter)
        m_painter->save();
}

void DC::ApplyFont() const {
    if (!m_painter)
        return;
    // A font that was never created has no Impl and falls back to the default, as it does in the
    // measuring methods, so measured and drawn text agree.
    m_painter->setFont(m_state.font.impl() ? m_state.font.impl()->font : DefaultQFont());
}

void DC::SelectFont(const Font& font) {
    m_state.font = font;
}

COLORREF DC::SetTextColor(COLORREF c) {
    return std::exchange(m_state.textColor, c);
}
COLORREF DC::SetBkColor(COLORREF c) {
    return std::exchange(m_state.bkColor, c);
}
int DC::SetBkMode(int mode) {
    // Every value other than TRANSPARENT is stored as OPAQUE, so drawing code needs to compare
    // with one value only.
    return std::exchange(m_state.bkMode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}

void DC::SetPen(PenStyle style, int width, COLORREF color) {
    m_state.penStyle = style;
    // Rectangle and PenLine build rectangles of this width, so a request of 0 becomes a one-pixel
    // pen.
    m_state.penWidth = std::max(1, width);
    m_state.penColor = color;
}

void DC::SetBrush(COLORREF color) {
    m_state.brush = color;
}

DC::TextMetric DC::GetTextMetrics() const {
    const QFontMetrics fm(m_state.font.impl() ? m_state.font.impl()->font : DefaultQFont());
    return {fm.height(), fm.ascent(), fm.descent(), std::max(0, fm.leading()), fm.averageCharWidth()};
}

// Measures the whole string as one line, with no prefix handling or tab expansion, and needs no
// painter.
CSize DC::GetTextExtent(const std::string& text) const {
    const QFontMetrics fm(m_state.font.impl() ? m_state.font.impl()->font : DefaultQFont());
    return {fm.horizontalAdvance(QString::fromUtf8(text)), fm.height()};
}

void DC::TextOut(int x, int y, const std::string& text) {
    ExtTextOut(x, y, 0, nullptr, text);
}

void DC::ExtTextOut(int x, int y, uint32_t options, const CRect* rect, const std::string& text) {
    if (!m_painter)
        return;
    // Set before the save below, so the font stays on the painter afterwards; the clip, the
    // transform and the pen are undone by the restore.
    ApplyFont();
    const QFontMetrics fm(m_painter->font());
    const QString s = QString::fromUtf8(text);
    m_painter->save();
    // The rectangle is filled and clipped before the translation and rotation, because it is given
    // in the DC's unrotated coordinates.
    if (rect && (options & ETO_OPAQUE))
        m_painter->fillRect(QRectOf(*rect), ToQColor(m_state.bkColor));
    if (rect && (options & ETO_CLIPPED))
        m_painter->setClipRect(QRectOf(*rect), Qt::IntersectClip);
    const int escapement = m_state.font.GetLogFont().lfEscapement;
    m_painter->translate(x, y);
    // Qt turns clockwise for positive angles while escapement counts counter-clockwise in tenths
    // of a degree: 900 becomes -90, so the text runs upwards. The turn is about (x, y), the text's
    // top-left corner.
    if (escapement != 0)
        m_painter->rotate(-escapement / 10.0);
    if (m_state.bkMode == OPAQUE)
        m_painter->fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), ToQColor(m_state.bkColor));
    m_painter->setPen(ToQColor(m_state.textColor));
    // drawText takes a baseline position; moving down by the ascent puts the top of the text box
    // at the origin.
    m_painter->drawText(QPoint(0, fm.ascent()), s);
    m_painter->restore();
}

int DC::DrawText(const std::string& text, CRect& rect, uint32_t format) {
    const QFont font = m_state.font.impl() ? m_state.font.impl()->font : DefaultQFont();
    const QFontMetrics fm(font);
    // Tab stops every eight average character widths, as the system's default.
    const TextMeasure tm{fm, (format & DT_EXPANDTABS) != 0, 8 * std::max(1, fm.averageCharWidth())};
    const bool prefixes = !(format & DT_NOPREFIX);
    QString s = QString::fromUtf8(text);

    std::vector<TextLine> lines;
    // Single-line mode takes precedence over word breaking: "a\r\nb" becomes "a b" on one line.
    if (format & DT_SINGLELINE) {
        s.remove(u'\r');
        s.replace(u'\n', u' ');
        lines.push_back(WithPrefixes(s, prefixes));
    } else {
        // CR LF pairs must be joined first; replacing a lone CR earlier would turn each pair into
        // two line breaks.
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\r', u'\n');
        // Splitting an empty string still gives one empty paragraph, so empty text has the height
        // of one line.
        for (const QString& para : s.split(u'\n')) {
            const TextLine line = WithPrefixes(para, prefixes);
            if (format & DT_WORDBREAK)
                WrapParagraph(line, tm, rect.Width(), lines);
            else
                lines.push_back(line);
        }
    }
    // Shortening precedes measuring, so DT_CALCRECT reports the width of the shortened text. The
    // rectangle's width is therefore an input even when only measuring.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        for (TextLine& line : lines)
            Elide(line, tm, rect.Width(), format);
    }
    const int lineHeight = fm.height() + ((format & DT_EXTERNALLEADING) ? std::max(0, fm.leading()) : 0);
    const int total = lineHeight * static_cast<int>(lines.size());

    // Measuring comes before the painter check, so it works on a DC without one.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& l : lines)
            widest = std::max(widest, tm.Advance(l.text));
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    if (!m_painter)
        return total;

    m_painter->save();
    m_painter->setFont(font);
    if (!(format & DT_NOCLIP))
        m_painter->setClipRect(QRectOf(rect), Qt::IntersectClip);
    int y = rect.top;
    if (format & DT_SINGLELINE) {
        // The offset may be negative when the line is taller than the rectangle; the overflow is
        // then cut off unless DT_NOCLIP is set.
        if (format & DT_VCENTER)
            y = rect.top + (rect.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lineHeight;
    }
    const QColor ink = ToQColor(m_state.textColor);
    m_painter->setPen(ink);
    // Measured from the top of the line: the ascent reaches the baseline, and at least one more
    // pixel keeps the stroke below it.
    const int underlineY = fm.ascent() + std::max(1, fm.underlinePos());
    const int underlineH = std::max(1, fm.lineWidth());
    for (const TextLine& line : lines) {
        const int w = tm.Advance(line.text);
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - w;
        if (m_state.bkMode == OPAQUE)
            m_painter->fillRect(QRect(x, y, w, lineHeight), ToQColor(m_state.bkColor));
        // Text between tabs is drawn piece by piece at its stop.
        qsizetype start = 0;
        for (;;) {
            // Without tab expansion this is -1 at once, so the loop draws the whole line in a
            // single pass.
            const qsizetype tab = tm.expandTabs ? line.text.indexOf(u'\t', start) : -1;
            const QString piece = line.text.mid(start, (tab < 0 ? line.text.size() : tab) - start);
            // left(start) includes the tab just passed, so Advance gives the stop itself. Using
            // the same function as the width calculation keeps drawing and measuring in step.
            m_painter->drawText(QPoint(x + tm.Advance(line.text.left(start)), y + fm.ascent()), piece);
            if (tab < 0)
                break;
            start = tab + 1;
        }
        // The ampersands were already removed from the text; this flag suppresses just the
        // underlines.
        if (!(format & DT_HIDEPREFIX)) {
            for (qsizetype m : line.marks) {
                const int mx = x + tm.Advance(line.text.left(m));
                m_painter->fillRect(
                    QRect(mx, y + underlineY, fm.horizontalAdvance(line.text.mid(m, 1)), underlineH), ink);
            }
        }
        y += lineHeight;
    }
    m_painter->restore();
    // Here the answer is the distance from the rectangle's top to the text's bottom: centring a
    // 14-pixel line in 20 pixels starts it at 3, and (20 + 14) / 2 = 17.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return (format & DT_BOTTOM) ? rect.Height() : (rect.Height() + lineHeight) / 2;
    return total;
}

void DC::FillSolidRect(const CRect& r, COLORREF color) {
    // Like the class library's version, this leaves the colour as the background colour.
    m_state.bkColor = color;
    if (m_painter)
        m_painter->fillRect(QRectOf(r), ToQColor(color));
}

// True means the operation is known, not that something was painted: a null brush, an empty
// rectangle or a missing painter also answer true.
bool DC::PatBlt(const CRect& r, uint32_t rasterOp) {
    COLORREF colour = CLR_NONE;
    switch (rasterOp) {
    case PATCOPY:
        colour = m_state.brush;
        break;
    case BLACKNESS:
        colour = RGB(0, 0, 0);
        break;
    case WHITENESS:
        colour = RGB(255, 255, 255);
        break;
    default:
        return false;
    }
    if (m_painter && colour != CLR_NONE && !r.IsRectEmpty())
        m_painter->fillRect(QRectOf(r), ToQColor(colour));
    return true;
}

void DC::FrameRect(const CRect& r, COLORREF color) {
    if (!m_painter || r.IsRectEmpty())
        return;
    const QColor c = ToQColor(color);
    // One pixel on each side, independent of the pen. The last row and column are bottom - 1 and
    // right - 1, as the edges are exclusive.
    m_painter->fillRect(QRect(r.left, r.top, r.Width(), 1), c);
    m_painter->fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), c);
    m_painter->fillRect(QRect(r.left, r.top, 1, r.Height()), c);
    m_painter->fillRect(QRect(r.right - 1, r.top, 1, r.Height()), c);
}

void DC::Rectangle(const CRect& r) {
    if (!m_painter || r.IsRectEmpty())
        return;
    // The inside goes first so the outline covers it.
    if (m_state.brush != CLR_NONE)
        m_painter->fillRect(QRectOf(r), ToQColor(m_state.brush));
    if (m_state.penStyle == PenStyle::Solid) {
        // A solid outline grows inwards from the rectangle's edges, so a thick pen does not paint
        // outside them.
        const int w = m_state.penWidth;
        const QColor c = ToQColor(m_state.penColor);
        m_painter->fillRect(QRect(r.left, r.top, r.Width(), w), c);
        m_painter->fillRect(QRect(r.left, r.bottom - w, r.Width(), w), c);
        m_painter->fillRect(QRect(r.left, r.top, w, r.Height()), c);
        m_painter->fillRect(QRect(r.right - w, r.top, w, r.Height()), c);
    } else if (m_state.penStyle != PenStyle::Null) {
        // Corners lie on the last pixels inside the rectangle. PenLine leaves out its end point,
        // so each side hands its corner to the next one. The pattern starts afresh on every side.
        const CPoint corners[] = {{r.left, r.top},
                                  {r.right - 1, r.top},
                                  {r.right - 1, r.bottom - 1},
                                  {r.left, r.bottom - 1},
                                  {r.left, r.top}};
        for (int i = 0; i < 4; ++i)
            PenLine(corners[i], corners[i + 1]);
    }
}

void DC::MoveTo(int x, int y) {
    m_current = {x, y};
}

void DC::LineTo(int x, int y) {
    const CPoint from = m_current;
    // The position moves even if nothing is drawn, so a chain of calls continues from the right
    // place.
    m_current = {x, y};
    if (m_painter && m_state.penStyle != PenStyle::Null)
        PenLine(from, m_current);
}

void DC::PenLine(CPoint from, CPoint to) {
    // Whole device pixels: a logical pixel is filled as a square, so lines stay on the pixel grid at every
    // scale. Dashes are 18 pixels on and 6 off, dots 3 on and 3 off, counted along the line.
    int on = 0, period = 0;
    if (m_state.penStyle == PenStyle::Dash) {
        on = 18;
        period = 24;
    } else if (m_state.penStyle == PenStyle::Dot) {
        on = 3;
        period = 6;
    }
    const QColor c = ToQColor(m_state.penColor);
    const int w = m_state.penWidth;
    const int half = w / 2;
    // Bresenham's algorithm, with dy kept negative so that one error term serves both axes. From
    // (0,0) to (4,2), err starts at 2 and the pixels are (0,0), (1,1), (2,1) and (3,2). Equal end
    // points draw nothing.
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    int x = from.x, y = from.y;
    // A run of consecutive inked pixels on one row or column is filled at once.
    QRect run;
    auto flush = [&] {
        if (!run.isNull())
            m_painter->fillRect(run, c);
        run = QRect();
    };
    for (int step = 0; x != to.x || y != to.y; ++step) {
        // A period of 0 means a solid pen and must be tested first, as it would otherwise divide
        // by zero. For dashes, steps 0 to 17 are inked, 18 to 23 are not, and 24 starts the next
        // dash.
        if (period == 0 || step % period < on) {
            const QRect px(x - half, y - half, w, w);
            // Squares are merged only on straight horizontal or vertical lines; on a slant the
            // united rectangle would cover pixels off the line.
            if (!run.isNull() && (dx == 0 || dy == 0))
                run = run.united(px);
            else {
                flush();
                run = px;
            }
        } else {
            flush();
        }
        // Taken once before err changes, because both tests must see the same value for a diagonal
        // step.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    flush();
}

void DC::DrawFocusRect(const CRect& r) {
    if (!m_painter || r.IsRectEmpty())
        return;
    m_painter->save();
    // XOR with white inverts the pixels underneath, so each one must be touched exactly once per
    // call.
    m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor white(255, 255, 255);
    // Every other pixel of the outline, inverted (drawing it twice removes it).
    for (int x = r.left; x < r.right; x += 2) {
        m_painter->fillRect(QRect(x, r.top, 1, 1), white);
        // In a rectangle one pixel high the top and bottom rows coincide; a second XOR would
        // cancel the first. The width test below does the same for the columns.
        if (r.Height() > 1)
            m_painter->fillRect(QRect(x, r.bottom - 1, 1, 1), white);
    }
    // The corners belong to the loop above: this one starts two below the top to keep the
    // alternation and stops before the bottom row.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        m_painter->fillRect(QRect(r.left, y, 1, 1), white);
        if (r.Width() > 1)
            m_painter->fillRect(QRect(r.right - 1, y, 1, 1), white);
    }
    m_painter->restore();
}

void DC::SetPixel(int x, int y, COLORREF c) {
    if (m_painter)
        m_painter->fillRect(QRect(x, y, 1, 1), ToQColor(c));
}

int DC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const DibView& dib) {
    if (!m_painter || !dib.IsValid() || destWidth == 0 || destHeight == 0 || srcWidth == 0 || srcHeight == 0)
        return 0;
    QImage::Format format = QImage::Format_RGB32;
    switch (dib.bitCount) {
    case 8:
        format = QImage::Format_Indexed8;
        break;
    case 16:
        format = QImage::Format_RGB555;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    default:
        format = QImage::Format_RGB32;
        break;
    }
    // The image in memory order: for a bottom-up DIB, memory row 0 is the picture's bottom row, which
    // is exactly where a source origin measured from the lower-left starts.
    QImage image(dib.bits, dib.width, dib.height, dib.stride, format);
    if (dib.bitCount == 8) {
        // Sized for all 256 indices, so pixels beyond a shorter palette come out black. IsValid
        // has limited paletteSize to 256, and the high byte is forced to opaque.
        QList<QRgb> table(256, qRgb(0, 0, 0));
        for (int i = 0; i < dib.paletteSize; ++i)
            table[i] = 0xFF000000u | (dib.palette[i] & 0x00FFFFFFu);
        image.setColorTable(table);
    }
    // A negative size extends back from the origin: xSrc 10 with width -4 covers 6 to 9, so the
    // start is 6 and the size 4. The signs themselves matter only for mirroring.
    const int sx = std::min(xSrc, xSrc + srcWidth);
    const int sy = std::min(ySrc, ySrc + srcHeight);
    const int sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    const int dx = std::min(xDest, xDest + destWidth);
    const int dy = std::min(yDest, yDest + destHeight);
    const int dw = std::abs(destWidth), dh = std::abs(destHeight);
    const bool mirrorX = (srcWidth < 0) != (destWidth < 0);
    // Memory order is upside down for bottom-up pictures.
    const bool mirrorY = ((srcHeight < 0) != (destHeight < 0)) != dib.bottomUp;

    // Memory rows of the source rectangle (top-down pictures measure from the top already).
    const QRect source(sx, sy, sw, sh);
    const QRect clipped = source.intersected(QRect(0, 0, dib.width, dib.height));
    if (clipped.isEmpty())
        return 0;
    // Keep the scale of the full source rectangle when only part of it lies in the picture.
    const double scaleX = static_cast<double>(dw) / sw, scaleY = static_cast<double>(dh) / sh;
    // Example: a source from -2, 10 wide, drawn 20 wide has scale 2. If the picture holds the
    // remaining 8 columns, offX is 2, and the part lands at 4 with width 16.
    const int offX = clipped.left() - source.left(), offY = clipped.top() - source.top();
    QRectF target;
    {
        // Position of the clipped part inside the destination, in the unmirrored frame.
        double tx = offX * scaleX, ty = offY * scaleY;
        const double tw = clipped.width() * scaleX, th = clipped.height() * scaleY;
        // Mirroring moves the missing part to the other side: in that example tx becomes 20 - 4 -
        // 16 = 0.
        if (mirrorX)
            tx = dw - tx - tw;
        if (mirrorY)
            ty = dh - ty - th;
        target = QRectF(dx + tx, dy + ty, tw, th);
    }
    m_painter->save();
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (mirrorX || mirrorY) {
        // Flipping about the target's own centre turns the contents round while the target stays
        // where it was computed.
        const QPointF c = target.center();
        m_painter->translate(c);
        m_painter->scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
        m_painter->translate(-c);
    }
    m_painter->drawImage(target, image, QRectF(clipped));
    m_painter->restore();
    return sh;
}

void DC::BitBlt(int x, int y, int w, int h, const ImageDC& src, int xSrc, int ySrc) {
    if (!m_painter || w <= 0 || h <= 0)
        return;
    m_painter->save();
    // Source mode replaces the destination pixels instead of blending with them.
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->drawImage(QPoint(x, y), src.Image(), QRect(xSrc, ySrc, w, h));
    m_painter->restore();
}

void DC::IntersectClipRect(const CRect& r) {
    CRect clip = r;
    // No overlap leaves an empty clip with clipped still true, so drawing is shut off rather than
    // unrestricted.
    if (m_state.clipped && !clip.IntersectRect(m_state.clip, r))
        clip = CRect();
    m_state.clipped = true;
    m_state.clip = clip;
    // The stored clip already holds the intersection, so the painter's is replaced by it.
    if (m_painter)
        m_painter->setClipRect(QRectOf(clip), Qt::ReplaceClip);
}

void DC::SelectClipRect(const CRect* r) {
    if (!r) {
        m_state.clipped = false;
        if (m_painter)
            m_painter->setClipping(false);
        return;
    }
    m_state.clipped = true;
    m_state.clip = *r;
    if (m_painter)
        m_painter->setClipRect(QRectOf(*r), Qt::ReplaceClip);
}

// Without a clip the whole attached area is the answer; a clip reaching beyond that area is cut
// down to it.
CRect DC::GetClipBox() const {
    if (!m_state.clipped)
        return m_bounds;
    CRect r;
    r.IntersectRect(m_state.clip, m_bounds);
    return r;
}

// Pushes the DC's state and the painter's together and returns a number counted from 1. The
// current position of MoveTo is not part of State, so RestoreDC does not bring it back.
int DC::SaveDC() {
    m_saved.push_back(m_state);
    if (m_painter)
        m_painter->save();
    return static_cast<int>(m_saved.size());
}

bool DC::RestoreDC(int saved) {
    const int count = static_cast<int>(m_saved.size());
    // keep is how many saved states remain afterwards. With three saved, -1 keeps 2, 2 keeps 1,
    // and 1 keeps none; 0, -4 and 4 are refused with nothing changed.
    const int keep = saved < 0 ? count + saved : saved - 1;
    if (saved == 0 || keep < 0 || keep >= count)
        return false;
    // States are popped one at a time because each needs its own painter restore; Detach counts on
    // the two stacks having equal depth.
    while (static_cast<int>(m_saved.size()) > keep) {
        m_state = m_saved.back();
        m_saved.pop_back();
        if (m_painter)
            m_painter->restore();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------

ImageDC::ImageDC(CSize size, COLORREF fill, int scale)
    : m_size(std::max(1, size.cx), std::max(1, size.cy)), m_scale(std::max(1, scale)),
      m_image(std::make_unique<QImage>(m_size.cx * m_scale, m_size.cy * m_scale, QImage::Format_RGB32)) {
    // Set before the painter is created, so that drawing in logical coordinates is scaled to the
    // larger image from the start.
    m_image->setDevicePixelRatio(m_scale);
    m_image->fill(ToQColor(fill));
    m_ownPainter = std::make_unique<QPainter>(m_image.get());
    Attach(m_ownPainter.get(), CRect(0, 0, m_size.cx, m_size.cy));
}

// Detach clears m_painter, so the base destructor's own Detach finds nothing to do. Without this
// it would call restore on a painter that had already been destroyed with the members.
ImageDC::~ImageDC() {
    // The painter goes before the base destructor runs.
    Detach();
    m_ownPainter->end();
}

COLORREF ImageDC::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy)
        return CLR_NONE;
    // With scale 2, logical (3, 1) reads device pixel (6, 2); the block's other pixels are not
    // averaged in.
    return GetDevicePixel(x * m_scale, y * m_scale);
}

COLORREF ImageDC::GetDevicePixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height())
        return CLR_NONE;
    const QRgb p = m_image->pixel(x, y);
    return RGB(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
               static_cast<uint8_t>(qBlue(p)));
}

std::vector<uint8_t> ImageDC::CopyBits(int bitCount, bool bottomUp, int32_t* stride) const {
    // Any bit count other than 24 produces 32-bit pixels.
    const int bytes = bitCount == 24 ? 3 : 4;
    const int32_t rowSize = DibView::StrideFor(m_size.cx, bytes * 8);
    if (stride)
        *stride = rowSize;
    // Zero filling also clears the padding: 5 pixels at 24 bits use 15 bytes of a 16-byte row.
    std::vector<uint8_t> out(static_cast<size_t>(rowSize) * m_size.cy, 0);
    for (int y = 0; y < m_size.cy; ++y) {
        // Bottom-up order puts the picture's top row last: with height 4, y = 0 goes to row 3.
        const int row = bottomUp ? m_size.cy - 1 - y : y;
        uint8_t* dst = out.data() + static_cast<size_t>(row) * rowSize;
        // The cast relies on the image being Format_RGB32, which stores one QRgb per pixel.
        // Stepping by the scale takes the top-left device pixel of each logical one, so the output
        // has logical size.
        const QRgb* src = reinterpret_cast<const QRgb*>(m_image->constScanLine(y * m_scale));
        for (int x = 0; x < m_size.cx; ++x) {
            const QRgb px = src[x * m_scale];
            dst[x * bytes + 0] = static_cast<uint8_t>(qBlue(px));
            dst[x * bytes + 1] = static_cast<uint8_t>(qGreen(px));
            dst[x * bytes + 2] = static_cast<uint8_t>(qRed(px));
            // A rendered image carries 0xFF here; a key-colour compare must see 0.
            if (bytes == 4)
                dst[x * bytes + 3] = 0;
        }
    }
    return out;
}

// The reference is to the image this DC owns: it is valid only while the DC lives and shows later
// drawing.
const QImage& ImageDC::Image() const {
    return *m_image;
}

} // namespace plat
