// The process-wide message dispatcher: it owns the one connection to the chat server, the channel the
// client is in and the game-message manager, and routes every received line to the one handler registered
// for its numeric reply, command, private-message verb or game-message type. Handlers belong to agents;
// an agent registers its table of entries when it is made and unregisters it when it goes.
// Game messages in a game channel are taken only from the opponent, and the types the server's referee
// sends only from the referee's own source (CIrcMessage::IsFromServer); the server-only verbs and commands
// likewise. What counts as the referee's is the rule the chat server applies too (pombrel/ptwire).
// Files: dispatcher.cpp (registration, routing, game messages), dispatcher_connect.cpp (connection).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptcommservice/irc_socket.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptmessageservice/gmsg_manager.h"
#include "pombrel/pttext/stringlist.h"
#include "pombrel/ptwire/game_messages.h"

namespace PT {

class JDispAgent;
class IDispatcher;

// A handler: a member function of an agent's own class, kept as an opaque value of the size of a
// member-function pointer; only the agent's class turns it back (DispHandlerAs) and calls it on itself.
struct DispHandler {
    alignas(void (JDispAgent::*)()) unsigned char bytes[sizeof(void(JDispAgent::*)())] = {};
};
template <class F> DispHandler ToDispHandler(F handler) {
    static_assert(std::is_member_function_pointer_v<F> && sizeof(F) == sizeof(DispHandler));
    DispHandler h;
    std::memcpy(h.bytes, &handler, sizeof handler);
    return h;
}
template <class F> F DispHandlerAs(const DispHandler& handler) {
    static_assert(std::is_member_function_pointer_v<F> && sizeof(F) == sizeof(DispHandler));
    F f;
    std::memcpy(&f, handler.bytes, sizeof f);
    return f;
}

class IDispAgent {
public:
    virtual ~IDispAgent() = default;
    virtual void InvokeIrc(DispHandler handler, const CIrcMessage& message) = 0;
    virtual void InvokePriv(DispHandler handler, const CIrcPrivMsg& message) = 0;
    // side: -1 the local player, 0 the opponent.
    virtual void InvokeGmsg(DispHandler handler, const YDStringList& message, int side) = 0;
};

// The default agent: each kind it does not handle is reported.
class JDispAgent : public IDispAgent {
public:
    void InvokeIrc(DispHandler handler, const CIrcMessage& message) override;
    void InvokePriv(DispHandler handler, const CIrcPrivMsg& message) override;
    void InvokeGmsg(DispHandler handler, const YDStringList& message, int side) override;
};

// One entry of an agent's dispatch table.
class IDispRegister {
public:
    virtual ~IDispRegister() = default;
    virtual bool RegisterWith(IDispatcher& dispatcher, IDispAgent* agent) const = 0;
    // Removes the entry's key only when this agent holds it.
    virtual bool UnregisterWith(IDispatcher& dispatcher, IDispAgent* agent) const = 0;
};

// The key and the handler of an entry; the four kinds below differ in the registration they call.
template <class Key> struct TDispReg : IDispRegister {
    TDispReg(Key k, DispHandler h) : key(std::move(k)), handler(h) {}
    Key key;
    DispHandler handler;
};
struct SDispRegServ : TDispReg<int32_t> {
    using TDispReg::TDispReg;
    bool RegisterWith(IDispatcher& dispatcher, IDispAgent* agent) const override;
    bool UnregisterWith(IDispatcher& dispatcher, IDispAgent* agent) const override;
};
struct SDispRegNick : TDispReg<std::string> {
    using TDispReg::TDispReg;
    bool RegisterWith(IDispatcher& dispatcher, IDispAgent* agent) const override;
    bool UnregisterWith(IDispatcher& dispatcher, IDispAgent* agent) const override;
};
struct SDispRegPriv : TDispReg<std::string> {
    using TDispReg::TDispReg;
    bool RegisterWith(IDispatcher& dispatcher, IDispAgent* agent) const override;
    bool UnregisterWith(IDispatcher& dispatcher, IDispAgent* agent) const override;
};
// Keyed by a name of the table of game messages (a bare number does not convert).
struct SDispRegGmsg : TDispReg<int32_t> {
    SDispRegGmsg(EnumMsgType type, DispHandler h) : TDispReg(type, h) {}
    bool RegisterWith(IDispatcher& dispatcher, IDispAgent* agent) const override;
    bool UnregisterWith(IDispatcher& dispatcher, IDispAgent* agent) const override;
};

// A block of entries of one kind, [first, end): registers each with the process dispatcher; answers how
// many succeeded.
template <class Entry> int RegisterDispTable(const Entry* first, const Entry* end, IDispAgent* agent);
template <class Entry> int UnregisterDispTable(const Entry* first, const Entry* end, IDispAgent* agent);
// An array of entry pointers of mixed kinds, [first, end).
int RegisterDispTablePtrs(const IDispRegister* const* first, const IDispRegister* const* end,
                          IDispAgent* agent);
int UnregisterDispTablePtrs(const IDispRegister* const* first, const IDispRegister* const* end,
                            IDispAgent* agent);

// The game's reconnection observer: while it waits, in-game pieces are kept, not transmitted.
class IDispReconn {
public:
    virtual ~IDispReconn() = default;
    virtual bool IsWaiting() = 0;
    virtual void SetWaiting(bool waiting) = 0;
    virtual void OnOpponentLost(const std::string& name, int seconds) = 0;
    virtual void OnWaitExpired() = 0;
    virtual void OnOpponentBack() = 0;
    // The opponent came back into the game channel while our own connection held (a link between servers
    // came back): his return is told now, and not again by a Reconnected of his that may follow.
    virtual void OnOpponentRejoined() = 0;
    virtual void OnGameOver() = 0;
};
IDispReconn* GetDispReconn();
// Null installs the built-in observer, which never waits and does nothing.
void SetDispReconn(IDispReconn* observer);

// Told of each game message refused as broken: its sender and what was wrong. An empty function: nobody is
// (the refusal is only logged).
using GmsgFaultSink = std::function<void(const std::string& sender, const std::string& what)>;
void SetGmsgFaultSink(GmsgFaultSink sink);

class IDispatcher {
public:
    // Registration: a key is held by one agent; a second registration is refused (false). Unregistering
    // removes a key only for the agent that holds it.
    virtual bool RegisterServ(int32_t key, IDispAgent* agent, DispHandler handler) = 0;
    virtual bool RegisterNick(const std::string& key, IDispAgent* agent, DispHandler handler) = 0;
    virtual bool RegisterPriv(const std::string& key, IDispAgent* agent, DispHandler handler) = 0;
    virtual bool RegisterGmsg(int32_t key, IDispAgent* agent, DispHandler handler) = 0;
    virtual bool UnregisterServ(int32_t key, IDispAgent* agent) = 0;
    virtual bool UnregisterNick(const std::string& key, IDispAgent* agent) = 0;
    virtual bool UnregisterPriv(const std::string& key, IDispAgent* agent) = 0;
    virtual bool UnregisterGmsg(int32_t key, IDispAgent* agent) = 0;

    virtual const char* GetKeyText() = 0;
    virtual std::pair<std::string, unsigned> GetPeerName() = 0;
    virtual const std::string& GetChannel() = 0;
    virtual const std::string& GetErrorText() = 0;
    virtual bool IsConnected() = 0;
    virtual bool IsInChannel() { return IsConnected() && !GetChannel().empty(); }
    virtual bool Close() = 0;
    virtual bool NotSupported() = 0;
    virtual int Connect(const CInfoServer& server, const SIrcLoginInfo& login) = 0;
    virtual int ConnectAny(const SIrcLoginInfo& login, int32_t kind, const std::string& valueName) = 0;
    virtual int Register() = 0;
    virtual void SetChannel(const std::string& name) = 0;
    virtual void Inject(const std::string& sender, const YDStringList& message) = 0;
    virtual void DispatchGmsg(const YDStringList& message, int side) = 0;
    virtual bool JoinChannel() = 0;
    virtual bool Join(const std::string& name) = 0;
    virtual bool Part() = 0;
    virtual bool Quit() = 0;
    virtual bool PostGmsg(const YDStringList& message, int mode) {
        return PostGmsgTo(message, GetChannel(), mode);
    }
    virtual bool PostGmsgTo(const YDStringList& message, const std::string& target, int mode) = 0;
    virtual int ResendAfter(const YDStringList& message) = 0;
    virtual bool SendLine(const std::string& text) = 0;
    virtual void SetQuiesceMode(int32_t mode) = 0;
    virtual bool Brag(const std::string& target, const std::string& text) = 0;
    virtual bool SendPriv(const std::string& target, const std::string& verb, const std::string& text) = 0;
    // The opponent of the game in the channel: only its game messages are taken there.
    virtual void SetGamePeer(const std::string& nick) = 0;
    // A game taken up again after this client stopped: a piece of it from the stopped client's log, ours or
    // the sender's, in the order they went; once in the channel (joining clears the numbering).
    virtual void RestorePiece(const std::string& sender, bool own, const CIrcPrivData& record) = 0;
    // The number of the last in-game piece this client made in the channel (0 for none): a peer's piece
    // that acknowledges less was sent before that one reached it.
    virtual uint32_t LastPieceNumber() { return 0; }

protected:
    ~IDispatcher() = default;
};

IDispatcher* GetDispatcher();
// Null installs the built-in dispatcher again.
void SetDispatcher(IDispatcher* dispatcher);

class CIrcDispatcher : public IDispatcher, public IIrcSink, public JDispAgent {
public:
    CIrcDispatcher();
    virtual ~CIrcDispatcher();
    CIrcDispatcher(const CIrcDispatcher&) = delete;
    CIrcDispatcher& operator=(const CIrcDispatcher&) = delete;

    bool RegisterServ(int32_t key, IDispAgent* agent, DispHandler handler) override;
    bool RegisterNick(const std::string& key, IDispAgent* agent, DispHandler handler) override;
    bool RegisterPriv(const std::string& key, IDispAgent* agent, DispHandler handler) override;
    bool RegisterGmsg(int32_t key, IDispAgent* agent, DispHandler handler) override;
    bool UnregisterServ(int32_t key, IDispAgent* agent) override;
    bool UnregisterNick(const std::string& key, IDispAgent* agent) override;
    bool UnregisterPriv(const std::string& key, IDispAgent* agent) override;
    bool UnregisterGmsg(int32_t key, IDispAgent* agent) override;

    const char* GetKeyText() override;
    std::pair<std::string, unsigned> GetPeerName() override;
    const std::string& GetChannel() override { return m_channel; }
    const std::string& GetErrorText() override;
    bool IsConnected() override;
    bool Close() override;
    bool NotSupported() override;
    int Connect(const CInfoServer& server, const SIrcLoginInfo& login) override;
    int ConnectAny(const SIrcLoginInfo& login, int32_t kind, const std::string& valueName) override;
    int Register() override;
    void SetChannel(const std::string& name) override;
    void Inject(const std::string& sender, const YDStringList& message) override;
    void DispatchGmsg(const YDStringList& message, int side) override;
    bool JoinChannel() override;
    bool Join(const std::string& name) override;
    bool Part() override;
    bool Quit() override;
    bool PostGmsgTo(const YDStringList& message, const std::string& target, int mode) override;
    int ResendAfter(const YDStringList& message) override;
    bool SendLine(const std::string& text) override;
    void SetQuiesceMode(int32_t mode) override;
    bool Brag(const std::string& target, const std::string& text) override;
    bool SendPriv(const std::string& target, const std::string& verb, const std::string& text) override;
    void SetGamePeer(const std::string& nick) override { m_gamePeer = nick; }
    void RestorePiece(const std::string& sender, bool own, const CIrcPrivData& record) override {
        m_manager.Restore(sender, own, record);
    }
    uint32_t LastPieceNumber() override { return m_manager.GetCounter(); }
    virtual int Resend(uint32_t first);

    // IIrcSink
    void OnIrcLine(const CIrcMessage& message) override;
    void OnReconnected() override;
    // JDispAgent
    void InvokeIrc(DispHandler handler, const CIrcMessage& message) override;
    void InvokePriv(DispHandler handler, const CIrcPrivMsg& message) override;

    CGmsgManager& GetManager() { return m_manager; }
    CIrcSource* GetSocket() { return m_socket; }
    const std::string& GetGamePeer() const { return m_gamePeer; }

private:
    struct SReg {
        IDispAgent* agent;
        DispHandler handler;
    };
    template <class Key>
    bool Register_(std::map<Key, SReg>& map, const Key& key, IDispAgent* agent, DispHandler h);
    template <class Key> bool Unregister_(std::map<Key, SReg>& map, const Key& key, IDispAgent* agent);

    void DispatchNumeric_(const CIrcMessage& message);
    void DispatchCommand_(const CIrcMessage& message);
    void DispatchPriv_(const CIrcMessage& message);
    void OnGameLine_(const CIrcPrivMsg& message);
    // Whether a piece of this sender to this target may be taken (the sender checks of the game).
    bool AcceptsPiece_(const CIrcPrivMsg& message, int32_t type);
    // A piece the manager refused as broken is reported to the game; false when none was.
    bool ReportFault_(const std::string& sender);
    int SideOf_(const std::string& sender);
    bool SendGmsg_(const YDStringList& message, const std::string& target, const std::string& sender);
    bool TransmitPrivData_(const std::string& sender, const CIrcPrivData& record);
    // The unscrambled line of a kept piece that was held back or failed to go, as the journal records it.
    static void JournalUnsent_(const CIrcPrivData& record);
    bool JoinTo_(const std::string& name);

    CIrcSource* m_socket = nullptr;
    std::string m_channel;
    std::string m_gamePeer;
    CGmsgManager m_manager;
    std::map<int32_t, SReg> m_numerics;
    std::map<std::string, SReg> m_commands;
    std::map<std::string, SReg> m_verbs;
    std::map<int32_t, SReg> m_gmsgs;
};

template <class Entry> int RegisterDispTable(const Entry* first, const Entry* end, IDispAgent* agent) {
    int n = 0;
    for (const Entry* e = first; e != end; ++e)
        n += e->RegisterWith(*GetDispatcher(), agent) ? 1 : 0;
    return n;
}

template <class Entry> int UnregisterDispTable(const Entry* first, const Entry* end, IDispAgent* agent) {
    int n = 0;
    for (const Entry* e = first; e != end; ++e)
        n += e->UnregisterWith(*GetDispatcher(), agent) ? 1 : 0;
    return n;
}

} // namespace PT
