// A text built piece by piece as a std::ostringstream with its default settings builds it (numbers in
// decimal, characters as they are, bool as 0 or 1), without a stream: no locale, no sentry, no formatting
// state. For texts built often and compared or hashed, such as a game's digest.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace PT {

class CTextOut {
public:
    CTextOut& operator<<(std::string_view text) {
        m_text.append(text);
        return *this;
    }
    CTextOut& operator<<(const char* text) { return *this << std::string_view(text); }
    CTextOut& operator<<(const std::string& text) { return *this << std::string_view(text); }
    // The character types, as a stream writes them: as characters. Only these: a number of another type
    // never turns into a character on its way here.
    template <class C>
    requires(std::same_as<C, char> || std::same_as<C, signed char> ||
             std::same_as<C, unsigned char>) CTextOut&
    operator<<(C c) {
        m_text.push_back(static_cast<char>(c));
        return *this;
    }
    template <std::same_as<bool> B> CTextOut& operator<<(B value) {
        m_text.push_back(value ? '1' : '0');
        return *this;
    }
    template <std::integral T>
    requires(!std::same_as<T, bool> && sizeof(T) > 1) CTextOut& operator<<(T value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_text.append(digits, end);
        return *this;
    }
    // An unscoped enumeration, as a stream writes it: as its underlying type (a number, or a character
    // when that type is one).
    template <class E>
    requires(std::is_enum_v<E>&& std::is_convertible_v<E, int>) CTextOut& operator<<(E value) {
        return *this << static_cast<std::underlying_type_t<E>>(value);
    }

    const std::string& Text() const { return m_text; }
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

} // namespace PT
