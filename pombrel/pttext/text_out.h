// A text built piece by piece as a std::ostringstream with its default settings builds it (numbers in
// decimal, characters as they are, bool as 0 or 1), without a stream: no locale, no sentry, no formatting
// state. For texts built often and compared or hashed, such as a game's digest.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace PT {

// The pieces, written through the derived class's Append(std::string_view) and Append(char).
template <class Derived> class CTextPieces {
public:
    Derived& operator<<(std::string_view text) {
        Self().Append(text);
        return Self();
    }
    Derived& operator<<(const char* text) { return *this << std::string_view(text); }
    Derived& operator<<(const std::string& text) { return *this << std::string_view(text); }
    // The character types, as a stream writes them: as characters. Only these: a number of another type
    // never turns into a character on its way here.
    template <class C>
    requires(std::same_as<C, char> || std::same_as<C, signed char> || std::same_as<C, unsigned char>) Derived&
    operator<<(C c) {
        Self().Append(static_cast<char>(c));
        return Self();
    }
    template <std::same_as<bool> B> Derived& operator<<(B value) {
        Self().Append(value ? '1' : '0');
        return Self();
    }
    template <std::integral T>
    requires(!std::same_as<T, bool> && sizeof(T) > 1) Derived& operator<<(T value) {
        // Most numbers of a digest are one or two digits: written without the general conversion.
        if (NonNegative(value) && value < 100) {
            if (value >= 10)
                Self().Append(static_cast<char>('0' + value / 10));
            Self().Append(static_cast<char>('0' + value % 10));
            return Self();
        }
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Self().Append(std::string_view(digits, static_cast<size_t>(end - digits)));
        return Self();
    }
    // An unscoped enumeration, as a stream writes it: as its underlying type (a number, or a character
    // when that type is one).
    template <class E>
    requires(std::is_enum_v<E>&& std::is_convertible_v<E, int>) Derived& operator<<(E value) {
        return *this << static_cast<std::underlying_type_t<E>>(value);
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    template <class T> static constexpr bool NonNegative(T value) {
        if constexpr (std::is_signed_v<T>)
            return value >= 0;
        else
            return true;
    }
};

class CTextOut : public CTextPieces<CTextOut> {
public:
    void Append(std::string_view text) { m_text.append(text); }
    void Append(char c) { m_text.push_back(c); }

    const std::string& Text() const { return m_text; }
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

// The hash of the text a CTextOut would build from the same pieces, without building it, for a digest that
// is only compared: FNV-1a with 64 bits and the offset basis the game's digests have always had (the
// published one without its last digit), so that digests logged by other builds stay comparable.
class CTextHash : public CTextPieces<CTextHash> {
public:
    void Append(std::string_view text) {
        for (const char c : text)
            Append(c);
    }
    void Append(char c) {
        m_hash ^= static_cast<unsigned char>(c);
        m_hash *= 1099511628211ull;
    }

    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 1469598103934665603ull;
};

} // namespace PT
