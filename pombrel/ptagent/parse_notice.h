// Three small parsers between the chat server and the chat display, shared by the lobby and the game's
// chat: server notices and KILL (a line, a box, leaving the lobby or ending the program; the operator's
// restart notice becomes a local RESTART), the welcome billboard with the blank line that lists the test
// commands, and the developer test commands that send reconnection game messages by hand.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "pombrel/ptlog/lognoun.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace PT {

class ITestHarness {
public:
    virtual ~ITestHarness() = default;
    virtual void ithShow(const std::string& speaker, const std::string& text) = 0;
    void ShowError(const std::string& text) { ithShow("Error", text); }
    // Echoes the part of the command line read so far.
    void ShowConsumed(std::istream& command);
};

class IParseBillboard : public virtual ITestHarness {
public:
    virtual void ipbTestCommands() = 0;
};

class IParseTest : public virtual ITestHarness {
public:
    virtual std::string iptLogin() = 0;
};

class IParseNotice {
public:
    virtual ~IParseNotice() = default;
    virtual void inoShow(const std::string& speaker, const std::string& text) = 0;
    virtual void inoLeave() = 0;
    virtual void inoQuit() = 0;
};

template <class F> struct TBillCmdF {
    std::string keyword;
    std::string args;
    std::string description;
    F handler;
    // (speaker, text) as the billboard shows the entry.
    std::pair<std::string, std::string> Line() const { return {keyword + " " + args + "\t", description}; }
};

class JBillboard {
public:
    virtual ~JBillboard() = default;
    virtual void Show() = 0;
    // Letter 0: the welcome billboard, only outside the standard layout. Another letter: unless the
    // "ShowBillboard" setting holds it (then again only outside the standard layout).
    static bool MayShow(char letter);
    static void ShowList(ITestHarness& host, const std::string& title,
                         const std::vector<std::pair<std::string, std::string>>& lines);
};

class CParseNotice : public CLogNoun, public JDispAgent {
public:
    explicit CParseNotice(IParseNotice* host);
    ~CParseNotice() override;
    CParseNotice(const CParseNotice&) = delete;
    CParseNotice& operator=(const CParseNotice&) = delete;

    // Lets go of the dispatcher's keys before the agent goes (a screen that comes next takes them).
    void StopListening();
    void OnKill(const CIrcMessage& message);
    void OnNotice(const CIrcMessage& message);
    void InvokeIrc(DispHandler handler, const CIrcMessage& message) override;

private:
    void ShowBoxed_(const std::string& text);

    IParseNotice* m_host;
    IDispatcher* m_dispatcher;
    bool m_listening = true;
};

class CParseBillboard : public JBillboard {
public:
    explicit CParseBillboard(IParseBillboard* host) : m_host(host) {}
    void Show() override { ShowWelcome(); }
    bool TakeLine(const std::string& text);
    void ShowWelcome();

private:
    IParseBillboard* m_host;
};

class CParseTest : public CLogNoun, public JDispAgent, public JBillboard {
public:
    using Handler = std::function<void(IParseTest& host, std::istream& in, YDStringList& out)>;

    explicit CParseTest(IParseTest* host);
    ~CParseTest() override;
    CParseTest(const CParseTest&) = delete;
    CParseTest& operator=(const CParseTest&) = delete;

    void Show() override { ShowCommands(); }
    // As CParseNotice's.
    void StopListening();
    bool TakeLine(const std::string& text);
    void ShowCommands();
    void OnSpacesTest(const YDStringList& message, int side);
    void InvokeGmsg(DispHandler handler, const YDStringList& message, int side) override;

private:
    IParseTest* m_host;
    IDispatcher* m_dispatcher;
    bool m_listening = true;
};

} // namespace PT
