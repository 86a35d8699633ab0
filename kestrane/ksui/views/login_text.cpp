/*
 * Filters each login field byte by byte and then cuts it to its limit, so refused characters use
 * up none of the allowed length. LoginRefusal is meant for the cleaned result.
 */
#include "kestrane/ksui/views/login_text.h"

const char kLoginForbidden[] = "'\"~!@#$%^&*()`|=+{}[];:.>,<?/ \t\\";

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Cuts after limit characters (UTF-8), never inside one.
std::string CutToCharacters(std::string text, int limit) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i])))
            continue;
        // Stops at the first byte of the character after the last allowed one: "aéb" with limit 2
        // is cut at byte 3 and leaves "aé".
        if (count++ == limit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

// Bytes from 0x80 up pass, which keeps multi-byte characters whole.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

std::string CleanLoginText(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (IsControl(static_cast<unsigned char>(c)))
            continue;
        if (std::string_view(kLoginForbidden).find(c) != std::string_view::npos)
            continue;
        kept += c;
    }
    return CutToCharacters(std::move(kept), kLoginLimit);
}

// A carriage return with a line feed gives two blanks.
std::string CleanTagText(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\t')
            kept += ' ';
        else if (!IsControl(static_cast<unsigned char>(c)))
            kept += c;
    }
    return CutToCharacters(std::move(kept), kTagLimit);
}

SLoginInput CleanLoginInput(const SLoginInput& typed) {
    return {CleanLoginText(typed.login), CleanLoginText(typed.password), CleanTagText(typed.tag)};
}

// With both fields empty, the account message wins.
const char* LoginRefusal(const SLoginInput& cleaned) {
    if (cleaned.login.empty())
        return "You must type an account name to log on";
    if (cleaned.password.empty())
        return "You must type a password to log on";
    return nullptr;
}
