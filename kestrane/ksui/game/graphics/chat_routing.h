// Where the game's chat goes: typed lines, speeches of spells and minions and system messages are shown in
// the screen's chat display, sent to the opponent and announced by a sound, as their flags say. The
// router keeps no window: the screen shows, sends and plays through its host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/geometry.h"

// Routing flags: show here, send to the opponent, play the chat sound. The speaker's index + 1 travels in
// the two low bits.
inline constexpr int kChatShow = 4;
inline constexpr int kChatSend = 8;
inline constexpr int kChatSound = 16;
inline constexpr int kChatDefault = kChatShow | kChatSound;
// Audience codes besides a plain player index.
inline constexpr int kAudienceLocal = -1;
inline constexpr int kAudienceOwner = 3;
inline constexpr int kAudienceOpponent = 4;

class IChatRouterHost {
public:
    virtual ~IChatRouterHost() = default;
    virtual int LocalPlayerIndex() = 0;
    virtual int CurrentTurn() = 0;
    // The index of the object's controller, -1 for none.
    virtual int ControllerIndexOf(CSpellTarget* object) = 0;
    virtual std::string NameOf(CSpellTarget* object) = 0;
    virtual void ShowChatLine(const std::string& speaker, const std::string& text, COLORREF colour) = 0;
    virtual void SendChatLine(const std::string& speaker, const std::string& text, int flags) = 0;
    virtual void PlayChatSound(int sound) = 0;
};

class CChatRouter {
public:
    explicit CChatRouter(IChatRouterHost* host);

    int ResolveAudience(int code, CSpellTarget* object);
    void SpeakTo(const std::string& speaker, const std::string& text, int index, int flags);
    void ShowMessage(const std::string& name, const std::string& text, int audience, int flags);
    void ShowSpeech(CSpellTarget* object, const std::string& text, int audience, int flags);
    // A line the local player typed: shown, sent and sounded.
    void SendTypedLine(const std::string& localName, const std::string& text);
    // A line arriving at the display, here or from the opponent.
    void DisplayChat(const std::string& speaker, const std::string& text, int flags);
    // The current turn's delimiter line, unless it was shown already.
    void ShowTurnDelimiter();
    // A new game shows the turn's delimiter before its first line again.
    void Reset() { m_turnMark = -1; }

    // Per speaker index 0 red, 1 blue, 2 neutral; a line without a speaker takes the neutral colour.
    static COLORREF SpeakerColour(int index);

private:
    IChatRouterHost* m_host;
    int m_turnMark = -1;
};
