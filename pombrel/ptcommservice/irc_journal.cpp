#include "pombrel/ptcommservice/irc_journal.h"

#include <iterator>

#include "pombrel/ptcommservice/irc_message.h"

namespace PT {

namespace {

bool IsIrcBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A cursor over the payload with the stream reading rules the records were written for.
struct Reader {
    const std::string& s;
    size_t pos = 0;

    bool AtEnd() const { return pos >= s.size(); }
    char Peek() const { return AtEnd() ? '\0' : s[pos]; }
    void SkipWhite() {
        while (!AtEnd() && IsIrcBlank(s[pos]))
            ++pos;
    }
    std::string Word() {
        SkipWhite();
        const size_t start = pos;
        while (!AtEnd() && !IsIrcBlank(s[pos]))
            ++pos;
        return s.substr(start, pos - start);
    }
};

} // namespace

const std::string& RCio::Category() const {
    static const std::string category = "ptcomm";
    return category;
}

void CHasIrcMsg_s::ReadFields(std::istream& in, bool withPrefix) {
    if (!m_fields)
        m_fields = std::make_unique<CIrcMsg_s>();
    CIrcMsg_s& f = *m_fields;
    f = CIrcMsg_s();
    std::string payload(std::istreambuf_iterator<char>(in), {});
    while (!payload.empty() && (payload.back() == '\r' || payload.back() == '\n'))
        payload.pop_back();
    m_line = payload;
    Reader r{payload};

    if (withPrefix) {
        r.SkipWhite();
        if (r.Peek() == ':') {
            ++r.pos;
            f.nick = r.Word();
            r.SkipWhite();
            f.nick = f.nick.substr(0, f.nick.find('!'));
        }
    }
    f.command = r.Word();
    r.SkipWhite();
    if (r.Peek() != ':') {
        f.target = r.Word();
        r.SkipWhite();
    } else if (f.command == "JOIN") {
        ++r.pos;
        f.target = r.Word();
        return;
    }
    if (r.Peek() == ':') {
        ++r.pos;
    } else {
        const size_t colon = payload.find(':', r.pos);
        f.middle = payload.substr(r.pos, colon == std::string::npos ? std::string::npos : colon - r.pos);
        r.pos = colon == std::string::npos ? payload.size() : colon + 1;
    }
    size_t p = r.pos;
    r.SkipWhite();
    while (!r.AtEnd()) {
        const std::string word = r.Word();
        if (!EqualsNoCase(word, "URGENT"))
            break;
        f.markers += word + " ";
        // The marker and the one blank after it go, as when the line was received.
        p = r.AtEnd() ? r.pos : r.pos + 1;
        r.SkipWhite();
    }
    // The text as it was on the line, blanks at either end included: an enciphered game piece may end in
    // one, and without it the piece no longer reads.
    f.trailing = payload.substr(p);
}

const std::string& SCioIrcParse::Tag() const {
    static const std::string tag = "IrcParse";
    return tag;
}

bool SCioIrcParse::ReadBody(std::istream& in) {
    ReadFields(in, true);
    return true;
}

SCioIrcSend::SCioIrcSend(const std::string& line) : CHasIrcMsg_s(line) {
    // The password's enciphered form never reaches the log.
    const CIrcMessage parsed(line);
    if (EqualsNoCase(parsed.GetCommand(), "PASS"))
        m_line = "PASS";
}

const std::string& SCioIrcSend::Tag() const {
    static const std::string tag = "IrcSend";
    return tag;
}

bool SCioIrcSend::ReadBody(std::istream& in) {
    ReadFields(in, false);
    return true;
}

} // namespace PT
