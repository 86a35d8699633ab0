// Journal records of the chat connection: every received and sent line goes to the log as a record of the
// category "ptcomm" (tags "IrcParse" and "IrcSend"), from which the log viewer reads the connection back as
// six fields per line. A sent PASS line is journalled without its argument.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "pombrel/ptlog/logrecord.h"

namespace PT {

// Base of the chat records: category "ptcomm".
class RCio : public RLio {
public:
    const std::string& Category() const override;
};

// The fields of a read-back line.
struct CIrcMsg_s {
    std::string nick; // the sender's nick, empty for sent lines
    std::string command;
    std::string target;
    std::string middle;
    std::string markers; // each URGENT word followed by one blank
    std::string trailing;
};

class CHasIrcMsg_s {
public:
    // For reading: empty fields.
    CHasIrcMsg_s() : m_fields(std::make_unique<CIrcMsg_s>()) {}
    // For writing: the line, no fields.
    explicit CHasIrcMsg_s(std::string line) : m_line(std::move(line)) {}
    virtual ~CHasIrcMsg_s() = default;

    const CIrcMsg_s* GetFields() const { return m_fields.get(); }
    const std::string& GetLine() const { return m_line; }

protected:
    // Reads a payload into the fields (a received line starts with its prefix).
    void ReadFields(std::istream& in, bool withPrefix);

    std::unique_ptr<CIrcMsg_s> m_fields;
    std::string m_line;
};

// A received line; tag "IrcParse".
class SCioIrcParse : public RCio, public CHasIrcMsg_s {
public:
    SCioIrcParse() = default;
    explicit SCioIrcParse(std::string line) : CHasIrcMsg_s(std::move(line)) {}
    // A line the program hands its own handlers as if the sender had sent it.
    SCioIrcParse(const std::string& sender, const std::string& line)
        : CHasIrcMsg_s(":" + sender + " " + line) {}

    const std::string& Tag() const override;
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override { out << m_line; }
};

// A sent line; tag "IrcSend". A PASS line keeps only its command.
class SCioIrcSend : public RCio, public CHasIrcMsg_s {
public:
    SCioIrcSend() = default;
    explicit SCioIrcSend(const std::string& line);

    const std::string& Tag() const override;
    bool ReadBody(std::istream& in) override;
    void WriteBody(std::ostream& out) const override { out << m_line; }
};

} // namespace PT
