// Streaming text into a rich-text control: a stream descriptor whose callback reads a text source in chunks.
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

// Link detection on or off; 0 (the control never refuses).
int EnableLinkDetection(plat::RichTextView& control, bool on);
std::string GetTextRangeString(const plat::RichTextView& control, int first, int last);
// The rich-text support is part of the widget library: always there.
bool EnsureRichEdit2();
