/*
 * Feeds a rich-text control from a text source: the source's address travels as an integer cookie,
 * the callback turns it back and reads a chunk, and StreamIn gathers the chunks into one append.
 */
#include "mirovane/mvcontrols/rich_scroll.h"

namespace afxx {

SEditStream MakeEditStream(RStreamIn& stream) {
    // Only the address is stored, so the stream has to outlive the descriptor.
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
        // A non-zero status ends the loop and drops the chunk that came with it; chunks read
        // before it are still appended.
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
