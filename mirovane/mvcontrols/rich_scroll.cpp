#include "mirovane/mvcontrols/rich_scroll.h"

#include <algorithm>
#include <cstdio>

namespace afxx {

SEditStream MakeEditStream(RStreamIn& stream) {
    return SEditStream{reinterpret_cast<uintptr_t>(&stream), 0, &StreamInCallback};
}

uint32_t StreamInCallback(uintptr_t cookie, char* buffer, int count, int* delivered) {
    int n = 0;
    const int status = reinterpret_cast<RStreamIn*>(cookie)->Read(buffer, count, n);
    if (delivered)
        *delivered = n;
    return static_cast<uint32_t>(status);
}

int StreamIn(plat::RichTextView& control, const SEditStream& stream, const plat::CharFormat& format) {
    std::string text;
    char chunk[4096];
    for (;;) {
        int delivered = 0;
        if (stream.callback(stream.cookie, chunk, static_cast<int>(sizeof chunk), &delivered) != 0 ||
            delivered <= 0)
            break;
        text.append(chunk, static_cast<size_t>(delivered));
    }
    if (!text.empty())
        control.AppendText(text, format, false);
    return static_cast<int>(text.size());
}

} // namespace afxx

void SRichCtrlScrollState::Capture(const plat::RichTextView& control, int reserve, int countValue,
                                   int stepValue) {
    step = stepValue;
    count = countValue;
    firstVisible = control.GetFirstVisibleLine();
    linesBelow = control.GetLineCount() - reserve - firstVisible;
    int pos = 0, limit = 0;
    distanceFromBottom = control.GetVScroll(pos, limit) ? limit - pos : 0;
    scrollPos = pos;
    control.GetSel(selFirst, selLast);
    atEnd = false;
}

std::string SRichCtrlScrollState::SelEnd(plat::RichTextView& control) {
    const int length = control.GetTextLength();
    control.SetSel(length, length);
    int first = 0, last = 0;
    control.GetSel(first, last);
    atEnd = first == selFirst;
    char line[96];
    std::snprintf(line, sizeof line, "SRCS::SelEnd(): len %3d, old %3d, new %3d: %s", length, selFirst, first,
                  atEnd ? "at end!" : "amidst");
    return line;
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
    control.SetSel(selFirst, selLast);
    control.SetVScrollPos(scrollPos);
}

int EnableLinkDetection(plat::RichTextView& control, bool on) {
    control.EnableLinkDetection(on);
    return 0;
}

std::string GetTextRangeString(const plat::RichTextView& control, int first, int last) {
    return control.GetTextRange(first, last);
}

bool EnsureRichEdit2() {
    return true;
}
