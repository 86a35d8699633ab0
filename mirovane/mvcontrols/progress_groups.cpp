/*
 * Drives a progress line of picture, text and bar, and a timed variant whose position is the
 * number of seconds since its start. Apart from the plain group's Step, position changes go
 * through SetPos, which drops repeats and widens the range when an extender is installed; the
 * timed group installs ExtendRange, the plain one has none. The timed group takes states 0, 1 and
 * 2 in Reset, Start and Finish, and a state picks its picture and colours from caller-supplied
 * ranges. Step measures in state 1 alone, so Start has to come before it.
 */
#include "mirovane/mvcontrols/progress_groups.h"

#include <cstdint>
#include <cstdlib>

#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"

// Doubles the span away from the fixed bound until the position is covered: with 0..10 and
// position 25 the upper bound goes 10, 20, 40 and the range becomes 0..40; with position -5 the
// lower bound goes to -10. The position itself comes back unchanged.
int ExtendRange(int position, std::pair<int, int>* range) {
    // An empty range has no span to double: it is left as it is (doubling it would never end).
    if (!range || range->first == range->second)
        return position;
    int64_t lower = range->first;
    int64_t upper = range->second;
    // Each step stops at the position, or when the position and the other bound lie on the same side of
    // the moving bound (an inverted range is left as it is); the bounds stay within int.
    constexpr int64_t kLimit = 0x7FFFFFFF;
    if (upper < position) {
        while (!(position == upper || ((position < upper) == (lower < upper))) &&
               std::llabs(2 * upper - lower) <= kLimit)
            upper = 2 * upper - lower;
    } else if (position < lower) {
        while (!(position == lower || ((position < lower) == (upper < lower))) &&
               std::llabs(2 * lower - upper) <= kLimit)
            lower = 2 * lower - upper;
    }
    range->first = static_cast<int>(lower);
    range->second = static_cast<int>(upper);
    return position;
}

void CPictureStatic::SetBitmap(const CDIB* picture) {
    // Only the pointer is kept and OnPaint draws from it, so the picture has to stay alive until
    // another one or null is set.
    m_picture = picture;
    Invalidate(true);
}

void CPictureStatic::OnPaint(plat::DC& dc) {
    if (m_picture)
        DrawDIB(m_picture, dc, CPoint(0, 0));
    else
        plat::StaticText::OnPaint(dc);
}

CLabelProgressGrp::CLabelProgressGrp() : CLabelProgressGrp(SDdxData{}) {}

CLabelProgressGrp::CLabelProgressGrp(const SDdxData& ids)
    : m_progress(std::make_unique<CTextProgressCtrl>()), m_ids(std::make_unique<TLocalAttr<SDdxData>>(ids)) {}

CLabelProgressGrp::CLabelProgressGrp(const SDdxData& ids, const IAttr<SFormatData>& format,
                                     const IAttr<SColorsData>& colours)
    : m_progress(std::make_unique<CTextProgressCtrl>(format, colours)),
      m_ids(std::make_unique<TLocalAttr<SDdxData>>(ids)) {}

CLabelProgressGrp::~CLabelProgressGrp() = default;

bool CLabelProgressGrp::DoDataExchange(plat::Window* parent, const CRect& label, const CRect& text,
                                       const CRect& progress) {
    const SDdxData& ids = *m_ids->Get();
    // The creations run left to right and stop at the first failure, leaving the controls made
    // before it in place.
    return m_label.Create(parent, label, ids.label) && m_text.Create(parent, text, ids.text) &&
           m_progress->Create(parent, progress, ids.progress);
}

void CLabelProgressGrp::SetText(const std::string& text) {
    m_progress->SetFormatText(&text);
    m_progress->SetFormatKind(3);
}

std::pair<int, int> CLabelProgressGrp::GetRange() const {
    return m_progress->GetRange();
}

void CLabelProgressGrp::SetRange(int lower, int upper) {
    // The range message takes 16-bit bounds.
    m_progress->SetRange(lower & 0xFFFF, upper & 0xFFFF);
}

int CLabelProgressGrp::GetPos() const {
    return m_progress->GetPos();
}

int CLabelProgressGrp::SetPos(int pos) {
    if (pos == GetPos())
        return pos;
    ++m_setPosCalls;
    std::pair<int, int> range = GetRange();
    // Without an extender the position goes to the bar as it is. The widened range has to be set
    // before the position, and it is sent only if the extender changed it.
    if ((pos < range.first || pos > range.second) && m_rangeExtender) {
        std::pair<int, int> copy = range;
        pos = m_rangeExtender(pos, &copy);
        if (copy != range)
            SetRange(copy.first, copy.second);
    }
    return m_progress->SetPos(pos);
}

void CLabelProgressGrp::ApplyColors(const SColorsData& c) {
    // CLR_NONE leaves that colour as it was, so a colour set for an earlier state carries over
    // into the next.
    if (c.text != plat::CLR_NONE)
        m_progress->SetTextColour(c.text);
    if (c.bar != plat::CLR_NONE)
        m_progress->SetTrackedColour(c.bar, 0);
    if (c.background != plat::CLR_NONE)
        m_progress->SetTrackedColour(c.background, 1);
}

int CLabelProgressGrp::Reset() {
    return SetPos(GetRange().first);
}

int CLabelProgressGrp::Start() {
    return SetPos(GetRange().first);
}

int CLabelProgressGrp::Step() {
    return m_progress->StepIt();
}

int CLabelProgressGrp::Finish() {
    return GetPos();
}

void CLabelProgressGrp::SetLabelPicture(CDIB* picture) {
    m_label.SetBitmap(picture);
}

// ---------------------------------------------------------------------------------------------------

CTimedProgressGrp::CTimedProgressGrp() : m_duration(std::make_unique<TLocalAttr<unsigned>>(10u)) {
    InitTiming();
    SetText("%d");
}

CTimedProgressGrp::CTimedProgressGrp(const SDdxData& ids, const IAttr<SFormatData>& format,
                                     const IAttr<PictureRange>& pictures, const IAttr<ColorRange>& colours,
                                     const IAttr<unsigned>& duration)
    : CLabelProgressGrp(ids, format, TLocalAttr<SColorsData>()), m_pictures(pictures.Clone()),
      m_colours(colours.Clone()), m_duration(duration.Clone()) {
    InitTiming();
}

CTimedProgressGrp::~CTimedProgressGrp() = default;

void CTimedProgressGrp::InitTiming() {
    m_state = -1;
    m_start = 0;
    m_elapsed = 0;
    m_rangeExtender = ExtendRange;
    m_clock = [] { return std::time(nullptr); };
}

void CTimedProgressGrp::SetStatePictures(const IAttr<PictureRange>& pictures) {
    m_pictures = pictures.Clone();
}

void CTimedProgressGrp::SetStateColors(const IAttr<ColorRange>& colours) {
    m_colours = colours.Clone();
}

void CTimedProgressGrp::SetDuration(const IAttr<unsigned>& duration) {
    m_duration = duration.Clone();
    SetRangeTo(static_cast<int>(*m_duration->Get()));
}

CDIB* const* CTimedProgressGrp::GetStatePicture(int state) const {
    if (!m_pictures || !m_pictures->Get())
        return nullptr;
    const PictureRange& r = *m_pictures->Get();
    // The pair is a half-open array range: with three entries, states 0 to 2 have a picture, while
    // 3 and -1 give null.
    if (!r.first || !r.second || state < 0 || state >= r.second - r.first)
        return nullptr;
    return r.first + state;
}

const SColorsData* CTimedProgressGrp::GetStateColors(int state) const {
    if (!m_colours || !m_colours->Get())
        return nullptr;
    const ColorRange& r = *m_colours->Get();
    if (!r.first || !r.second || state < 0 || state >= r.second - r.first)
        return nullptr;
    return r.first + state;
}

bool CTimedProgressGrp::SetState(int state) {
    if (state == m_state)
        return false;
    CDIB* const* picture = GetStatePicture(state);
    const SColorsData* colours = GetStateColors(state);
    // A state with neither picture nor colours is not entered: m_state keeps its old value and the
    // answer is false. Start therefore needs an entry for state 1 in at least one table before
    // Step will measure.
    if (!picture && !colours)
        return false;
    m_state = state;
    if (picture)
        SetLabelPicture(*picture);
    if (colours)
        ApplyColors(*colours);
    return true;
}

int CTimedProgressGrp::Reset() {
    // Setting the range again undoes any widening from the last run, and it comes first because
    // the position is taken from the new lower bound.
    if (m_duration)
        SetRangeTo(static_cast<int>(*m_duration->Get()));
    SetPos(GetRange().first);
    return SetState(0);
}

int CTimedProgressGrp::Start() {
    SetPos(GetRange().first);
    m_start = m_clock();
    m_elapsed = 0;
    return SetState(1);
}

int CTimedProgressGrp::Step() {
    if (m_state != 1)
        return GetPos();
    m_elapsed = m_clock() - m_start;
    return SetPos(static_cast<int>(m_elapsed));
}

int CTimedProgressGrp::Finish() {
    // The last reading has to be taken before the state changes, since Step measures nothing
    // outside state 1.
    Step();
    SetState(2);
    return GetPos();
}
