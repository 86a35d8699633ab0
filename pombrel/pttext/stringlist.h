// Message line lists: a game or lobby message is a typed list of text lines, built line by line by the
// sender and reassembled by the receiver from the chat server's traffic. Also the splitter that turns a
// byte stream into complete lines and the word extractor of the chat-line parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

class YDStringList {
public:
    using Lines = std::list<std::string>;
    using const_iterator = Lines::const_iterator;

    explicit YDStringList(int32_t type = 0, uint8_t transportFlag = 0, int32_t linesMissing = 0);
    YDStringList(const YDStringList& other);
    YDStringList& operator=(const YDStringList& other);
    virtual ~YDStringList() = default;

    // Stores the header values and clears the second and partial-line flags; type 0 also removes the lines.
    void Reset(int32_t type, int32_t linesMissing, int32_t firstHeader, int32_t secondHeader);
    void Clear() { Reset(0, 0, 0, 0); }

    // Sets the type and clears the transport flag (outgoing messages).
    YDStringList& SetType(int32_t type);
    int32_t GetType() const { return m_type; }
    int32_t GetLinesMissing() const { return m_linesMissing; }
    int32_t GetFirstHeader() const { return m_firstHeader; }
    int32_t GetSecondHeader() const { return m_secondHeader; }
    uint8_t GetTransportFlag() const { return m_transportFlag; }
    uint8_t GetSecondFlag() const { return m_secondFlag; }
    // The transport's flags: the first scrambles the message's pieces, the second marks them urgent.
    void SetTransportFlag(uint8_t flag) { m_transportFlag = flag; }
    void SetSecondFlag(uint8_t flag) { m_secondFlag = flag; }
    void SetHeaderNumbers(int32_t first, int32_t second) {
        m_firstHeader = first;
        m_secondHeader = second;
    }
    bool HasPartialLine() const { return m_partialLine != 0; }

    // Complete: a type, no lines missing, no partial line pending.
    bool IsUsable() const;

    // Appends a complete line of an assembly: one line fewer missing, no partial line.
    void AddLine(const std::string& line);
    // Appends the fragment to the last line (a first line when there is none). A last line that then ends
    // with the terminator loses it and is complete (false); otherwise more fragments follow (true). An empty
    // fragment changes nothing and answers the partial-line flag.
    bool AppendFragment(std::string_view fragment, char terminator);
    // The first line, removed; an empty string from an empty list.
    std::string PopFront();
    // Appends one line.
    void AddText(const std::string& text) { m_lines.push_back(text); }

    const Lines& GetLines() const { return m_lines; }
    size_t GetCount() const { return m_lines.size(); }
    bool IsEmpty() const { return m_lines.empty(); }
    const_iterator begin() const { return m_lines.begin(); }
    const_iterator end() const { return m_lines.end(); }
    void RemoveAll() { m_lines.clear(); }

private:
    Lines m_lines;
    int32_t m_type = 0;
    uint8_t m_transportFlag = 0;
    uint8_t m_secondFlag = 0;
    uint8_t m_partialLine = 0;
    int32_t m_linesMissing = 0;
    int32_t m_firstHeader = 0;
    int32_t m_secondHeader = 0;
};

// Appends the string as a line.
YDStringList& operator<<(YDStringList& list, const std::string& line);
YDStringList& operator<<(YDStringList& list, const char* line);
// Appends the stream's text as a line and empties the stream.
YDStringList& operator<<(YDStringList& list, std::ostringstream& stream);
YDStringList& operator<<(YDStringList& list, std::stringstream& stream);

// Reading position over a list; the list must outlive the reader.
class SStringListReader {
public:
    explicit SStringListReader(const YDStringList& list);
    // The next line (kept as the current line); an empty string past the last line.
    const std::string& NextLine();
    const std::string& Current() const { return m_current; }
    bool AtEnd() const { return m_pos == m_list->end(); }

private:
    const YDStringList* m_list;
    YDStringList::const_iterator m_pos;
    std::string m_current;
};

// The next line.
SStringListReader& operator>>(SStringListReader& reader, std::string& line);
// The stream's text becomes the next line and its error state is cleared, so fields can be extracted.
SStringListReader& operator>>(SStringListReader& reader, std::istringstream& stream);
SStringListReader& operator>>(SStringListReader& reader, std::stringstream& stream);

// A text seen as words: maximal runs of characters that are not separators.
class CSentence {
public:
    CSentence(std::string text, std::string separators = " ");
    int FindWordStart(int pos) const; // first non-separator at or after pos, or -1
    int FindWordEnd(int pos) const;   // first separator at or after pos, or the length
    // From the start of word `first` (0-based) to the end of word `last`, trailing separators removed;
    // empty when word `first` does not exist.
    std::string GetWords(int first, int last) const;
    // From the start of word `first` to the end of the text; empty when that word does not exist.
    std::string GetWordsFrom(int first) const;
    const std::string& GetText() const { return m_text; }

private:
    bool IsSeparator_(char c) const;
    std::string m_text;
    std::string m_separators;
};

namespace PT {

// Turns delivered blocks of a byte stream into complete lines. A line that has not ended waits as the
// pending fragment; a fragment longer than kMaxPendingFragment is hostile: it is dropped, logged, and the
// rest of that line is discarded up to its separator.
class BSplitter {
public:
    static constexpr size_t kMaxPendingFragment = 8192;

    virtual ~BSplitter() = default;
    void Feed(std::string_view text, char separator);
    // Receives the complete lines of each delivery (possibly none).
    virtual void OnLines(std::vector<std::string>& lines) = 0;

    const std::string& GetPending() const { return m_pending; }
    void ClearPending() {
        m_pending.clear();
        m_discarding = false;
    }

private:
    std::string m_pending;
    bool m_discarding = false; // inside an over-long line that was dropped
};

} // namespace PT

// Counter step of numbered captions: "Game" -> "Game 1", "Game 1" -> "Game 2", "Game 007" -> "Game 8".
void BumpTrailingNumber(std::string& text);
// Elements first..last joined with the separator; last -1 means the last element; indexes are clipped.
std::string JoinStrings(const std::vector<std::string>& array, std::string_view separator, int first = 0,
                        int last = -1);
// The last character, or '\0' for an empty text.
char LastChar(std::string_view text);
// Index of the last occurrence, or -1.
int ReverseFindChar(std::string_view text, char c);
