// A line of a game message read as a std::istringstream with its default settings reads it (decimal numbers
// after blanks, one character at a time, text up to a delimiter), without a stream: no locale, no sentry,
// no allocation. Every turn's orders, clocks and checksums are read through it.
//
// As with the stream, the first read that fails leaves the scan failed: every later read fails too, and a
// character read answers kEnd. A failed number read leaves its field as it was.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

class SLineScan {
public:
    static constexpr int kEnd = std::char_traits<char>::eof();

    SLineScan() = default;
    // The text is not copied: it must outlive the scan (a message reader's current line lives until the
    // reader's next line).
    explicit SLineScan(std::string_view text) : m_text(text) {}

    bool Failed() const { return m_failed; }
    explicit operator bool() const { return !m_failed; }

    // `in >> value`: blanks skipped, an optional sign, then decimal digits; a value out of the type's range
    // fails. An unsigned type takes a minus sign as the stream does: the digits' value, negated in the type.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) bool Read(T& value) {
        if (m_failed)
            return false;
        while (m_pos < m_text.size() && IsBlank_(m_text[m_pos]))
            ++m_pos;
        bool negative = false;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
            negative = m_text[m_pos++] == '-';
        using U = std::make_unsigned_t<T>;
        // The largest magnitude the type takes with this sign.
        U limit = std::numeric_limits<U>::max();
        if constexpr (std::is_signed_v<T>)
            limit = negative ? static_cast<U>(static_cast<U>(std::numeric_limits<T>::max()) + 1u)
                             : static_cast<U>(std::numeric_limits<T>::max());
        U magnitude = 0;
        bool any = false;
        bool over = false;
        for (; m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; ++m_pos) {
            any = true;
            const U digit = static_cast<U>(m_text[m_pos] - '0');
            if (magnitude > (limit - digit) / 10u)
                over = true;
            else
                magnitude = static_cast<U>(magnitude * 10u + digit);
        }
        if (!any || over)
            return Fail_();
        if constexpr (std::is_signed_v<T>)
            value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
        else
            value = negative ? static_cast<T>(0u - magnitude) : magnitude;
        return true;
    }

    // `in.get()`: the next character, or kEnd (and the scan fails) past the end.
    int Get() {
        if (m_failed || m_pos >= m_text.size()) {
            Fail_();
            return kEnd;
        }
        return static_cast<unsigned char>(m_text[m_pos++]);
    }

    // `std::getline(in, text, delimiter)`: the characters up to the delimiter, which is passed and not
    // kept; the rest of the line when there is none. Empty once the scan failed.
    std::string ReadTo(char delimiter) {
        if (m_failed || m_pos >= m_text.size()) {
            Fail_();
            return {};
        }
        const size_t end = m_text.find(delimiter, m_pos);
        std::string text(
            m_text.substr(m_pos, end == std::string_view::npos ? std::string_view::npos : end - m_pos));
        m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
        return text;
    }

private:
    // The classic locale's blanks.
    static bool IsBlank_(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    bool Fail_() {
        m_failed = true;
        return false;
    }

    std::string_view m_text;
    size_t m_pos = 0;
    bool m_failed = false;
};
