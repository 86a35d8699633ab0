/*
 * Takes fields from one line by moving a shared position forward, so each read continues where the
 * last one stopped. A failed integer read puts the position back, while the character and word
 * reads signal the end by a zero or an empty view. The views point into the caller's text, which
 * must outlive them.
 */
#include "orbhold/scard/card_lines.h"

#include <cctype>
#include <charconv>

std::string QuotedForLog(std::string_view line) {
    std::string out;
    for (char c : line.substr(0, 80))
        out += (static_cast<unsigned char>(c) < 32) ? '?' : c;
    if (line.size() > 80)
        out += "...";
    return out;
}

void SLineCursor::SkipBlanks() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
}

bool SLineCursor::ReadInt(int& value) {
    size_t save = pos;
    SkipBlanks();
    size_t begin = pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        ++pos;
    size_t digits = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos == digits) {
        pos = save;
        return false;
    }
    // std::from_chars takes a minus sign but no plus, so "+12" is converted from its 1 and "-5"
    // from its sign.
    size_t from = text[begin] == '+' ? begin + 1 : begin;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data() + from, text.data() + pos, v);
    if (ec != std::errc() || end != text.data() + pos) {
        pos = save;
        return false;
    }
    value = v;
    return true;
}

char SLineCursor::ReadNonBlank() {
    SkipBlanks();
    return pos < text.size() ? text[pos++] : '\0';
}

std::string_view SLineCursor::ReadWord() {
    SkipBlanks();
    size_t begin = pos;
    while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t')
        ++pos;
    return text.substr(begin, pos - begin);
}

std::string_view SLineCursor::Rest() {
    SkipBlanks();
    return text.substr(pos);
}
