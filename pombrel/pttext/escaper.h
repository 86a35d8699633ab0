// Table-driven substitution of substrings for the text channels that reserve characters (blanks in chat
// lines, "*" in game messages, "~" in realm descriptions, ...), and the same mechanism for the chat word
// filter and the emote table.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTextEscaper {
public:
    using Pair = std::pair<std::string, std::string>; // plain text, escaped text

    CTextEscaper(std::initializer_list<Pair> pairs, bool caseSensitive);
    CTextEscaper(const std::vector<Pair>& pairs, bool caseSensitive);

    // plain -> escaped
    std::string Escape(std::string_view text) const;
    // escaped -> plain; a sequence that is not in the table is copied unchanged
    std::string Unescape(std::string_view text) const;
    std::string EscapeString(const std::string& text) const { return Escape(text); }
    std::string UnescapeString(const std::string& text) const { return Unescape(text); }

    bool IsCaseSensitive() const { return m_caseSensitive; }

private:
    using Table = std::map<std::string, std::string>;
    std::string Substitute_(std::string_view text, const Table& table) const;
    const Table::value_type* FindEntry_(std::string_view text, size_t pos, const Table& table) const;

    bool m_caseSensitive;
    Table m_forward;
    Table m_reverse; // built with the forward table: the escapers are shared and never change
};

// The program's escapers; each lives for the whole run.
const CTextEscaper& GetServerTextEscaper(); // server message of the day: CR LF, "'"
const CTextEscaper& GetPlaceFieldEscaper(); // fields of a realm description
const CTextEscaper& GetNoticeEscaper();     // server notices
const CTextEscaper& GetChatEscaper();       // chat texts and lobby verbs in private messages
// Fields of game messages. Its output is always scramblable: besides the separators it escapes the six
// printable characters outside the scrambler's alphabet and every byte outside 32-126 ("/x" and two hex
// digits), so a field keeps every byte when its message travels enciphered.
const CTextEscaper& GetMessageEscaper();
const CTextEscaper& GetJournalDeckEscaper(); // names in the journal's deck record
const CTextEscaper& GetCardTextEscaper();    // "<br>" in imported card texts
const CTextEscaper& GetChatWordFilter();     // rude words, ignoring case (apply with Escape)
const CTextEscaper& GetEmoteTable();         // "/g" -> "grins" ... (apply with Escape)
