// The lobby's chat engine: sends what the user types to the realm, whispered to the selected person or
// talked through the server; receives CHAT and WHSP, drops what is muted or squelched, formats and colours
// every line for the lobby screen; runs the lobby's '#' commands; keeps the user's colour and the palette
// of the other persons' colours.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "pombrel/ptagent/parse_command.h"
#include "pombrel/ptlog/lognoun.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace PT {

using COLORREF = uint32_t;
constexpr COLORREF MakeRgb(int r, int g, int b) {
    return static_cast<COLORREF>(r & 0xFF) | (static_cast<COLORREF>(g & 0xFF) << 8) |
           (static_cast<COLORREF>(b & 0xFF) << 16);
}
constexpr COLORREF kBlack = MakeRgb(0, 0, 0);
constexpr COLORREF kPowderBlue = MakeRgb(176, 224, 230);

// Chat modes.
constexpr uint32_t kChatAll = 16;
constexpr uint32_t kChatWhisper = 32;
constexpr uint32_t kChatTalk = 64;
constexpr uint32_t kChatSquelch = 128;
// Pieces longer than this are cut (at the last blank when there is one).
constexpr size_t kChatPiece = 256;

class ILocalChat {
public:
    virtual ~ILocalChat() = default;
    virtual std::string ilcCC() = 0; // the current place's channel
    virtual std::string ilcCL() = 0; // the selected person's login
    virtual std::string ilcLogin() = 0;
    virtual int ilcRights() = 0;
    virtual bool ilcIsMuted(const std::string& nick) = 0;
    virtual uint32_t ilcIconOf(const std::string& nick) = 0;
    virtual bool ilcNames() = 0;
    virtual bool ilcSend(const std::string& target, const std::string& verb, const std::string& text) = 0;
    virtual void ilcRedraw() = 0;
    virtual void ilcShow(const std::string& speaker, const std::string& text, COLORREF colour) = 0;
};

// The pieces a typed line is sent as.
std::vector<std::string> SplitChatLine(const std::string& text);
// (speaker, text) of a chat line: whispers, "/e", the emote codes and the house signs.
std::pair<std::string, std::string> FormatLine(const std::string& sender, const std::string& text,
                                               uint32_t flags);
const std::array<COLORREF, 16>& DefaultPalette();

class CLocalChat : public CLogNoun, public CRefCount, public JDispAgent, public JParseVarneCommand {
public:
    // The colour dialog: the chosen colour, or nothing when cancelled.
    using ColourChooser = std::function<std::optional<COLORREF>(COLORREF initial)>;
    static void SetColourChooser(ColourChooser chooser);

    explicit CLocalChat(ILocalChat* host);
    ~CLocalChat() override;
    CLocalChat(const CLocalChat&) = delete;
    CLocalChat& operator=(const CLocalChat&) = delete;

    bool SetMode(uint32_t kind, bool on);
    bool GetMode(uint32_t kind) const { return (m_modes & kind) == kind; }
    void ToggleMode(uint32_t kind) { SetMode(kind, !GetMode(kind)); }
    void ResetWhsp();
    const std::string& GetTalkTarget() const { return m_talkTarget; }
    uint32_t GetModes() const { return m_modes; }

    void Send(const std::string& text);
    void OnChat(const std::string& sender, const std::string& target, const std::string& text);
    void OnWhsp(const std::string& sender, const std::string& target, const std::string& text);
    void ECC();
    void Load(int form, std::istream& in);
    void Save(int form, std::ostream& out) const;
    void OnArrived() {}

    COLORREF GetOwnColour() const { return m_ownColour; }
    void SetOwnColour(COLORREF colour) { m_ownColour = colour; }
    const std::array<COLORREF, 16>& GetPalette() const { return m_palette; }
    std::array<COLORREF, 16>& Palette() { return m_palette; }

    // JParseVarneCommand
    int GetCommandRights() override;
    void ShowCommandError(const std::string& text) override;
    bool RunLocalCommand(const std::string& keyword, const std::string& argument) override;

    void InvokePriv(DispHandler handler, const CIrcPrivMsg& message) override;

private:
    void ShowSystem_(const std::string& message);
    void Show_(const std::string& sender, const std::string& text, uint32_t flags, COLORREF colour);
    void ShowIncoming_(const std::string& sender, const std::string& text, uint32_t flags);
    void SendPiece_(const std::string& piece);

    ILocalChat* m_host;
    IDispatcher* m_dispatcher;
    uint32_t m_modes = kChatAll;
    std::string m_talkTarget;
    COLORREF m_ownColour = kBlack;
    std::array<COLORREF, 16> m_palette;
    bool m_dialogOpen = false;
};

} // namespace PT
