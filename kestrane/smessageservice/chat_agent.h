// CMageChatAgent: the game's agent on the game channel. Before the game it runs the handshake: the red
// player sends its init when the opponent arrives, the blue player answers with its own and the seed, both
// compare versions and spell costs, and once the server's "ready" came both commence with the blue seed.
// During the game it carries the channel's chat and the chat line's '#' commands, notices the opponent
// leaving and rejoins the channel after a reconnection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/smessageservice/game_commands.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "pombrel/ptagent/parse_notice.h"
#include "pombrel/ptlog/lognoun.h"
#include "pombrel/ptmessageservice/dispatcher.h"

struct SMsgInit_;
struct SMsgRedInit_;
struct SMsgBlueInit_;

// State bits.
inline constexpr uint32_t kChatJoined = 1;
inline constexpr uint32_t kChatPeeped = 2;
inline constexpr uint32_t kChatInited = 4;
inline constexpr uint32_t kChatReady = 8;
inline constexpr uint32_t kChatMismatch = 16;

// The seconds the handshake may take (setting "HandshakeSeconds" of section "Game", default 120).
int HandshakeSeconds();

class CMageChatAgent : public PT::CLogNoun,
                       public PT::JDispAgent,
                       public PT::IParseNotice,
                       public PT::IParseBillboard,
                       public PT::IParseTest,
                       public IParseGameCommands {
public:
    explicit CMageChatAgent(IChatAgent* owner);
    ~CMageChatAgent() override;
    CMageChatAgent(const CMageChatAgent&) = delete;
    CMageChatAgent& operator=(const CMageChatAgent&) = delete;

    uint32_t GetState() const { return m_state; }
    uint32_t GetSeed() const { return m_seed; }
    // Four letters R, I, P, J, each '-' while its bit is clear.
    std::string StateText() const;
    // A game against the computer or a replay: no opponent's client takes part ("#add" may then work).
    void SetAgainstClient(bool against) { m_againstClient = against; }

    // A game taken up again after this client stopped: the two inits the clients exchanged when it began
    // (from the stopped client's log) stand for the handshake, which is not run again. Gives both players
    // their names and houses and keeps the seed; the server's "ready" still begins the game. False, nothing
    // taken, when an init is unreadable.
    bool TakeLoggedInits(const YDStringList& redInit, const YDStringList& blueInit);

    void PrepareRedInit(const std::string& name, int house);
    void PrepareScry(const std::string& name, const std::string& deckText);
    bool JoinGameChannel(const std::string& channel);
    void OnJoined();
    void ShowChat(const std::string& name, const std::string& text, int kind);
    void SendChat(const std::string& name, const std::string& text, int kind);
    void ShowBillboard();
    // A game that is over hears no more of the chat: the lobby that follows it takes the same keys (names,
    // joins, notices) while this agent waits for its screen's release.
    void StopListening();

    // Dispatch handlers.
    void OnNamesReply(const PT::CIrcMessage& message);
    void OnWelcome(const PT::CIrcMessage& message);
    // The server refused the game channel: it knows the game no longer (it was restarted).
    void OnJoinRefused(const PT::CIrcMessage& message);
    void OnJoin(const PT::CIrcMessage& message);
    void OnPartOrQuit(const PT::CIrcMessage& message);
    void OnRedInit(const YDStringList& message, int side);
    void OnBlueInit(const YDStringList& message, int side);
    void OnReady(const YDStringList& message, int side);
    void OnScry(const YDStringList& message, int side);
    void OnRelayedChat(const YDStringList& message, int side);

    void OnNickPresent(const std::string& name);
    bool CheckVersion(const SMsgInit_& own, const SMsgInit_& other);
    void OnHandshakeTimeout();

    // JDispAgent
    void InvokeIrc(PT::DispHandler handler, const PT::CIrcMessage& message) override;
    void InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) override;
    // IParseNotice
    void inoShow(const std::string& speaker, const std::string& text) override { ShowChat(speaker, text, 3); }
    void inoLeave() override { m_owner->ReturnToLobby(); }
    void inoQuit() override;
    // ITestHarness, IParseBillboard, IParseTest, IParseGameCommands
    void ithShow(const std::string& speaker, const std::string& text) override { ShowChat(speaker, text, 3); }
    void ipbTestCommands() override;
    std::string iptLogin() override { return m_owner->GetLocalName(); }
    int GetChallengeParam() override { return m_owner->GetChallengeParam(0); }
    void AddCards(const std::string& prefix, int count) override {
        m_owner->HandleChatCommand(prefix, count);
    }
    bool MayAddCards() override;

private:
    bool IsComplete_() const;
    void Commence_();
    void StartTimer_();
    void StopTimer_();

    IChatAgent* m_owner;
    uint32_t m_state = 0;
    uint32_t m_seed = 0;
    std::unique_ptr<PT::CParseNotice> m_notice;
    std::unique_ptr<PT::CParseBillboard> m_billboard;
    std::unique_ptr<PT::CParseTest> m_test;
    std::unique_ptr<CParseGameCommands> m_commands;
    std::unique_ptr<YDStringList> m_scry;
    std::unique_ptr<SMsgRedInit_> m_redInit;
    int m_joinCount = 0;
    bool m_timerRunning = false;
    bool m_commenced = false;
    bool m_opponentAway = false; // he left the running game's channel and has not come back into it
    // Back after our renewal, we said so to a channel the opponent may not have been in (his server not
    // yet linked to ours): he must hear it again when he comes in, unless he was there.
    bool m_backUnheard = false;
    bool m_refused = false;
    bool m_againstClient = true;
    bool m_listening = true;
};
