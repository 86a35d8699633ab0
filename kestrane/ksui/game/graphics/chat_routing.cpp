/*
 * Turns an audience code and a set of flags into calls on the host. ShowMessage and ShowSpeech
 * resolve the audience to a speaker index, SpeakTo packs that index into the flags, and
 * DisplayChat unpacks it to pick colour and sound. Since the flags carry the index, a sent line
 * can go into DisplayChat with the flags it came with. The turn mark is the one state that changes
 * between calls.
 */
#include "kestrane/ksui/game/graphics/chat_routing.h"

#include "kestrane/services/structure_services.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "pombrel/ptlog/logstream.h"

namespace {

const char* ColourName(int index) {
    switch (index) {
    case 0:
        return "red";
    case 1:
        return "blue";
    case 2:
        return "neutral";
    default:
        return "none";
    }
}

} // namespace

CChatRouter::CChatRouter(IChatRouterHost* host) : m_host(host) {}

COLORREF CChatRouter::SpeakerColour(int index) {
    // The colours are looked up once, on the first call, and kept from then on.
    static const COLORREF colours[3] = {GetUIColor(2), GetUIColor(3), GetUIColor(8)};
    return colours[(index >= 0 && index < 3) ? index : 2];
}

int CChatRouter::ResolveAudience(int code, CSpellTarget* object) {
    switch (code) {
    case kAudienceLocal:
        return m_host->LocalPlayerIndex();
    case kAudienceOwner:
        return object ? m_host->ControllerIndexOf(object) : -1;
    // Swaps 0 and 1, so local 1 gives 0; a local index that is neither of them comes back
    // unchanged.
    case kAudienceOpponent: {
        const int local = m_host->LocalPlayerIndex();
        return local == 0 || local == 1 ? 1 - local : local;
    }
    default:
        return code;
    }
}

// The two low bits of `flags` must be clear on entry, as the index is ORed in: flags 28 with index
// 0 become 29.
void CChatRouter::SpeakTo(const std::string& speaker, const std::string& text, int index, int flags) {
    // Index + 1 in the two low bits: 0 none, 1 red, 2 blue, 3 neutral.
    const int tagged = flags | ((index + 1) & 3);
    if (flags & kChatShow)
        DisplayChat(speaker, text, tagged);
    if (flags & kChatSend)
        m_host->SendChatLine(speaker, text, tagged);
}

void CChatRouter::ShowMessage(const std::string& name, const std::string& text, int audience, int flags) {
    SpeakTo(name, text, ResolveAudience(audience, nullptr), flags ? flags : kChatDefault);
}

void CChatRouter::ShowSpeech(CSpellTarget* object, const std::string& text, int audience, int flags) {
    const std::string speaker = object ? m_host->NameOf(object) : std::string();
    SpeakTo(speaker, text, ResolveAudience(audience, object), flags ? flags : kChatDefault);
}

void CChatRouter::SendTypedLine(const std::string& localName, const std::string& text) {
    ShowMessage(localName, text, m_host->LocalPlayerIndex(), kChatShow | kChatSend | kChatSound);
}

void CChatRouter::ShowTurnDelimiter() {
    std::string delimiter;
    if (CheckTurnDelimiter(m_host->CurrentTurn(), &m_turnMark, &delimiter)) {
        Log(kLogDetail) << "Chatter [delim]: " << delimiter << std::endl;
        m_host->ShowChatLine(std::string(), delimiter, GetUIColor(1));
    }
}

void CChatRouter::DisplayChat(const std::string& speaker, const std::string& text, int flags) {
    // The delimiter goes first, so that it stands above the new turn's first line.
    ShowTurnDelimiter();
    const int index = (flags & 3) - 1;
    Log(kLogDetail) << "Chatter [" << ColourName(index) << "]" << ((flags & kChatSound) ? " [sound]" : "")
                    << ": " << (text.empty() ? speaker : text) << std::endl;
    m_host->ShowChatLine(speaker, text, SpeakerColour(index));
    // Own lines stay silent. A name shorter than the prefix, such as "Quen", does not match and
    // gets sound 3.
    if ((flags & kChatSound) && index != m_host->LocalPlayerIndex())
        m_host->PlayChatSound(speaker.compare(0, 5, "Quenz") == 0 ? 4 : 3);
}
