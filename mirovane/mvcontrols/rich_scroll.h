// Streaming text into a rich-text control and keeping the reader's place: a stream descriptor whose
// callback reads a text source in chunks, and the record of the control's selection and scroll state taken
// around an insertion, so that a reader who scrolled back is not thrown to the bottom.
#pragma once

#include <cstdint>
#include <string>

#include "mirovane/mvcontrols/chat_controls.h"
#include "platform/core/geometry.h"
#include "platform/ui/controls.h"

namespace afxx {

using StreamCallback = uint32_t (*)(uintptr_t cookie, char* buffer, int count, int* delivered);

// The control's stream descriptor: the stream as the cookie, no error, the callback.
struct SEditStream {
    uintptr_t cookie = 0;
    uint32_t error = 0;
    StreamCallback callback = nullptr;
};

SEditStream MakeEditStream(RStreamIn& stream);
// Calls Read of the stream the cookie names; answers its status.
uint32_t StreamInCallback(uintptr_t cookie, char* buffer, int count, int* delivered);
// Streams the whole source in at the end of the control with the format (what the control's stream-in
// message does): chunks through the descriptor's callback until one delivers nothing. Answers the bytes
// streamed.
int StreamIn(plat::RichTextView& control, const SEditStream& stream, const plat::CharFormat& format);

} // namespace afxx

struct SRichCtrlScrollState {
    int step = 0;
    int linesBelow = 0;
    int distanceFromBottom = 0;
    int count = 0;
    int firstVisible = 0;
    int selFirst = 0;
    int selLast = 0;
    bool atEnd = false;
    int scrollPos = 0; // the scroll position at capture: restoring it gives back the first visible line

    // The chat display passes its visible lines as the reserve, its line height as the count and its
    // end-of-line policy as the step.
    void Capture(const plat::RichTextView& control, int reserve, int count, int step);
    // Moves the selection to the end; at end when the captured selection started there. Answers the trace
    // "SRCS::SelEnd(): len %3d, old %3d, new %3d: at end!" (or "amidst").
    std::string SelEnd(plat::RichTextView& control);
    // Whether to follow the new end: the reader was at the end and no more than step x count scroll units
    // from the bottom. out: (lines to scroll, scroll position; -1 without a vertical scroll range).
    bool FollowEnd(const plat::RichTextView& control, int reserve, CPoint& out) const;
    // Puts the selection and the first visible line back (the view exactly where it was).
    void Restore(plat::RichTextView& control) const;
};

// Link detection on or off; 0 (the control never refuses).
int EnableLinkDetection(plat::RichTextView& control, bool on);
std::string GetTextRangeString(const plat::RichTextView& control, int first, int last);
// The rich-text support is part of the widget library: always there.
bool EnsureRichEdit2();
