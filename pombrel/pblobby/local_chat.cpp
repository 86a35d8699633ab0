/*
 * Turns typed text into realm chat, whispers, server talk or '#' commands, and received CHAT and
 * WHSP messages into coloured lines for the host. Outgoing text is split, routed by the mode bits
 * and echoed; incoming text arrives through the dispatcher by way of InvokePriv, is checked for
 * its target and for muting, and meets the outgoing path in Show_, where FormatLine shapes both.
 * The host supplies the selected person, channel, rights and icons at the moment they are needed.
 * Own colour and palette are kept in a text block whose layout Save and Load must agree on.
 */
#include "pombrel/pblobby/local_chat.h"

#include <iomanip>
#include <istream>
#include <ostream>

#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"

namespace PT {

namespace {

// Log names outlive their objects.
const std::string& NounLocalChat() {
    static const std::string name = "local chat";
    return name;
}

using Handler = void (CLocalChat::*)(const std::string&, const std::string&, const std::string&);

// One table serves registering and unregistering, so the two stay paired. An entry must be made
// with the Handler type, because InvokePriv casts back to exactly that.
const std::vector<SDispRegPriv>& VerbTable() {
    static const std::vector<SDispRegPriv> table{
        {"CHAT", ToDispHandler<Handler>(&CLocalChat::OnChat)},
        {"WHSP", ToDispHandler<Handler>(&CLocalChat::OnWhsp)},
    };
    return table;
}

// One chooser is shared by all chats. Until one is set it is empty, and ECC does nothing.
CLocalChat::ColourChooser& Chooser() {
    static CLocalChat::ColourChooser chooser;
    return chooser;
}

// The two senders whose lines are shown as signs; settings, defaulting to the vendor's name.
bool IsHouseName(const std::string& sender) {
    // Both names are read again for each line that gets this far, so a changed setting holds from
    // the next line on.
    const std::string first = SRegistry("", "Vendor", SRegistry::kQuery).QueryString("Name", "Tallowmere");
    const std::string second = SRegistry("", "Lobby", SRegistry::kQuery).QueryString("HouseName", "Warden");
    return EqualsNoCase(sender, first) || EqualsNoCase(sender, second);
}

// Red sits in the low byte: 0xFF901E is written as 30, 144, 255. setw holds for one output only
// and is therefore repeated.
void WriteColour(std::ostream& out, COLORREF c) {
    out << std::setw(3) << (c & 0xFF) << ", " << std::setw(3) << ((c >> 8) & 0xFF) << ", " << std::setw(3)
        << ((c >> 16) & 0xFF);
}

// The colour is set only after all three numbers were read, so a failed read leaves the old one.
// Separators may be any character.
bool ReadColour(std::istream& in, COLORREF& colour) {
    int r = 0, g = 0, b = 0;
    char separator = 0;
    if (!(in >> r >> separator >> g >> separator >> b))
        return false;
    colour = MakeRgb(r, g, b);
    return true;
}

} // namespace

// The size matches the "% 16" with which ShowIncoming_ picks a person's colour.
const std::array<COLORREF, 16>& DefaultPalette() {
    // dodgerblue, lime, beige, saddlebrown, paleturquoise, seagreen, thistle, lightslategray, slateblue,
    // darkturquoise, mediumvioletred, midnightblue, lightskyblue, gray, orangered, darkkhaki
    static const std::array<COLORREF, 16> palette{
        MakeRgb(30, 144, 255),  MakeRgb(0, 255, 0),     MakeRgb(245, 245, 220), MakeRgb(139, 69, 19),
        MakeRgb(175, 238, 238), MakeRgb(46, 139, 87),   MakeRgb(216, 191, 216), MakeRgb(119, 136, 153),
        MakeRgb(106, 90, 205),  MakeRgb(0, 206, 209),   MakeRgb(199, 21, 133),  MakeRgb(25, 25, 112),
        MakeRgb(135, 206, 250), MakeRgb(128, 128, 128), MakeRgb(255, 69, 0),    MakeRgb(189, 183, 107)};
    return palette;
}

// Every round removes at least one character, so the loop ends, and no piece is empty or longer
// than kChatPiece. An unbroken text of 600 gives 256, 256 and 88.
std::vector<std::string> SplitChatLine(const std::string& text) {
    std::vector<std::string> pieces;
    std::string rest = text;
    while (rest.size() > kChatPiece) {
        // The search includes position 256, the character just past a full piece. With 300
        // characters and a blank there, the pieces have 256 and 43; the blank itself is dropped.
        const size_t blank = rest.rfind(' ', kChatPiece);
        if (blank == std::string::npos) {
            pieces.push_back(rest.substr(0, kChatPiece));
            rest.erase(0, kChatPiece);
        } else {
            // A blank at the very front is removed without making an empty piece.
            if (blank > 0)
                pieces.push_back(rest.substr(0, blank));
            rest.erase(0, blank + 1);
        }
    }
    if (!rest.empty())
        pieces.push_back(rest);
    return pieces;
}

// The first matching rule wins. Whispers come first, so "/e" and emote codes inside them are shown
// as typed. An empty second part means that the speaker part is the whole line.
std::pair<std::string, std::string> FormatLine(const std::string& sender, const std::string& text,
                                               uint32_t flags) {
    if ((flags & kChatWhisper) != 0)
        return {sender + " whispers", text};
    // "/e waves" from bob becomes "bob waves": the blank comes from the text itself.
    if (text.compare(0, 2, "/e") == 0)
        return {sender + text.substr(2), std::string()};
    if (text.size() >= 2 && text[0] == '/') {
        const std::string code = text.substr(0, 2);
        const std::string phrase = GetEmoteTable().Escape(code);
        // An unchanged code means the table has no phrase for it, and the text goes on to the
        // rules below.
        if (phrase != code)
            return {sender + " " + phrase, text.substr(2)};
    }
    if (IsHouseName(sender))
        return {sender + " holds up a sign saying: " + text, std::string()};
    return {sender, text};
}

void CLocalChat::SetColourChooser(ColourChooser chooser) {
    Chooser() = std::move(chooser);
}

// The dispatcher is kept in a member so that the destructor unregisters from the same one, even if
// the global dispatcher has been replaced since.
CLocalChat::CLocalChat(ILocalChat* host)
    : CLogNoun(NounLocalChat()), m_host(host), m_dispatcher(GetDispatcher()), m_palette(DefaultPalette()) {
    AddRef();
    for (const auto& entry : VerbTable())
        entry.RegisterWith(*m_dispatcher, this);
}

CLocalChat::~CLocalChat() {
    for (const auto& entry : VerbTable())
        entry.UnregisterWith(*m_dispatcher, this);
}

// Expects a single flag and returns false, without redraw or message, when nothing changes. All
// and whisper exclude each other, and switching one off switches the other on: from 16, whisper on
// gives 48 and then 32; whisper off gives 16 again. Talk and squelch are independent bits.
bool CLocalChat::SetMode(uint32_t kind, bool on) {
    if (GetMode(kind) == on)
        return false;
    // Kept for the "cease talking" message, since the target is cleared before it is shown.
    std::string oldTarget = m_talkTarget;
    m_modes = on ? (m_modes | kind) : (m_modes & ~kind);
    if (kind == kChatAll)
        m_modes = on ? (m_modes & ~kChatWhisper) : (m_modes | kChatWhisper);
    else if (kind == kChatWhisper)
        m_modes = on ? (m_modes & ~kChatAll) : (m_modes | kChatAll);
    else if (kind == kChatTalk) {
        // The talk target is fixed here and stays when another person is selected, whereas a
        // whisper asks for the selection with each piece.
        if (on)
            m_talkTarget = m_host->ilcCL();
        else
            m_talkTarget.clear();
    }
    // Comes after the bits are set, so a host that reads the modes while drawing sees the new
    // ones.
    m_host->ilcRedraw();
    switch (kind) {
    case kChatWhisper:
        ShowSystem_(on ? "You are now whispering to " + m_host->ilcCL() + "."
                       : std::string("You are now chatting to all players."));
        break;
    case kChatTalk:
        ShowSystem_(std::string("You ") + (on ? "are now" : "cease") + " talking to " +
                    (on ? m_talkTarget : oldTarget) + ".");
        break;
    case kChatSquelch:
        ShowSystem_(std::string("You have ") + (on ? "" : "un") + "squelched all players.");
        break;
    default:
        break;
    }
    return true;
}

// Same bits as whisper off, but silent: no redraw and no message. Talk and squelch stay as they
// are.
void CLocalChat::ResetWhsp() {
    m_modes = (m_modes & ~kChatWhisper) | kChatAll;
}

// The message travels as the speaker with an empty text, so no rule that looks at the text can
// alter it.
void CLocalChat::ShowSystem_(const std::string& message) {
    Show_(message, std::string(), kChatAll, kBlack);
}

void CLocalChat::Show_(const std::string& sender, const std::string& text, uint32_t flags, COLORREF colour) {
    const auto [speaker, line] = FormatLine(sender, text, flags);
    m_host->ilcShow(speaker, line, colour);
}

// Only the start of the whole input decides about a command. A later piece that happens to begin
// with '#' is sent as chat.
void CLocalChat::Send(const std::string& text) {
    if (!text.empty() && text[0] == '#') {
        ParseCommand(text);
        return;
    }
    for (const std::string& piece : SplitChatLine(text))
        SendPiece_(piece);
}

void CLocalChat::SendPiece_(const std::string& piece) {
    // Talk wins over whisper and all, whose bits may be set as well. The text goes out as "#talk
    // bob hello", and the echo below is skipped.
    if (GetMode(kChatTalk)) {
        ParseCommand("#talk " + m_talkTarget + " " + piece);
        return;
    }
    std::string target, verb;
    if (GetMode(kChatWhisper)) {
        target = m_host->ilcCL();
        verb = "WHSP";
    } else if (GetMode(kChatAll)) {
        target = m_host->ilcCC();
        verb = "CHAT";
    } else {
        // SetMode with single flags and ResetWhsp keep either all or whisper set, so this is not
        // reached through them.
        PT_FAIL("CLocalChat::Send: no send mode");
        return;
    }
    const bool sent = m_host->ilcSend(target, verb, piece);
    // The line is shown even if sending failed; powder blue instead of the user's colour marks it.
    Show_(m_host->ilcLogin(), piece, m_modes, sent ? m_ownColour : kPowderBlue);
}

void CLocalChat::OnChat(const std::string& sender, const std::string& target, const std::string& text) {
    // Chat for a channel other than the current one is dropped.
    if (EqualsNoCase(target, m_host->ilcCC()))
        ShowIncoming_(sender, text, kChatAll);
}

void CLocalChat::OnWhsp(const std::string& sender, const std::string& target, const std::string& text) {
    if (EqualsNoCase(target, m_host->ilcLogin()))
        ShowIncoming_(sender, text, kChatWhisper);
}

void CLocalChat::ShowIncoming_(const std::string& sender, const std::string& text, uint32_t flags) {
    // Squelch and mute act on received lines only; the user's own lines and system messages go to
    // Show_ directly.
    if (GetMode(kChatSquelch) || m_host->ilcIsMuted(sender))
        return;
    // Icon 19 takes entry 3, so persons may share a colour.
    Show_(sender, text, flags, m_palette[m_host->ilcIconOf(sender) % 16]);
}

// Unescapes the text once for both handlers, so they and everything after them work on plain text.
void CLocalChat::InvokePriv(DispHandler handler, const CIrcPrivMsg& message) {
    (this->*DispHandlerAs<Handler>(handler))(message.GetSenderNick(), message.GetTarget(),
                                             GetChatEscaper().Unescape(message.GetRest().GetText()));
}

int CLocalChat::GetCommandRights() {
    return m_host->ilcRights();
}

void CLocalChat::ShowCommandError(const std::string& text) {
    ShowSystem_(text);
}

// The command is echoed before it is recognised, so unknown ones appear too. True means handled
// here, which includes "#muteall" from a user without the rights, who sees just the echo.
bool CLocalChat::RunLocalCommand(const std::string& keyword, const std::string& argument) {
    Show_(std::string(), keyword + " " + argument, kChatAll, kBlack);
    if (keyword == "#games") {
        m_host->ilcNames();
        return true;
    }
    if (keyword == "#muteall") {
        if ((GetCommandRights() & kPrivilegedRights) != 0)
            ToggleMode(kChatSquelch);
        return true;
    }
    return false;
}

void CLocalChat::ECC() {
    // A chooser may handle other events while it is open; the flag keeps a second call from
    // opening another.
    if (!Chooser() || m_dialogOpen)
        return;
    // Holds the object until the chooser has returned and the members were written, even if its
    // owner lets go meanwhile.
    AddRef();
    m_dialogOpen = true;
    Log(kLogDetail) << "CLC::ECC()" << std::endl;
    const std::optional<COLORREF> chosen = Chooser()(m_ownColour);
    m_dialogOpen = false;
    if (chosen)
        m_ownColour = *chosen;
    Release();
}

// Form 1 takes only the user's colour, from the registry under the login, and leaves stream and
// palette alone. Form 2 reads the block that Save writes.
void CLocalChat::Load(int form, std::istream& in) {
    if (form == 1) {
        const int32_t colour = SRegistry("", "", SRegistry::kQuery)
                                   .Query("Chat:" + m_host->ilcLogin(), static_cast<int32_t>(kBlack));
        m_ownColour = static_cast<COLORREF>(colour) & 0xFFFFFF;
        return;
    }
    if (!PT_CHECK(form == 2))
        return;
    std::string word;
    char brace = 0;
    // Takes "LocalChat:", the brace and "Color:" by position, without comparing the words. If this
    // fails, the palette stays untouched.
    if (!(in >> word >> brace >> word) || !ReadColour(in, m_ownColour))
        return;
    in >> std::ws;
    // Drops the whole palette heading, whose blanks would upset reading word by word.
    std::getline(in, word);
    // The "[00]" label is read but not used: the order decides. A list that ends early leaves the
    // remaining entries as they were.
    for (COLORREF& entry : m_palette)
        if (!(in >> word) || !ReadColour(in, entry))
            break;
    in >> brace;
    // A palette counts as unset only if all 16 entries are 205, 205, 205; one different entry
    // keeps it.
    bool unset = true;
    for (COLORREF entry : m_palette)
        unset = unset && entry == MakeRgb(205, 205, 205);
    if (unset)
        m_palette = DefaultPalette();
}

void CLocalChat::Save(int form, std::ostream& out) const {
    PT_CHECK(form == 2);
    // The zero fill is part of the format: it gives "[00]", which Load reads as one word, where a
    // blank fill would give "[ 0]" and shift everything after it. The caller's fill is put back at
    // the end.
    const char fill = out.fill('0');
    out << "LocalChat:\n{\n\tColor:\t";
    WriteColour(out, m_ownColour);
    out << "\n\tPalette: (R,   G,   B)\n";
    for (size_t i = 0; i < m_palette.size(); ++i) {
        out << "\t[" << std::setw(2) << i << "]\t";
        WriteColour(out, m_palette[i]);
        out << '\n';
    }
    out.fill(fill);
    out << "}\n";
}

} // namespace PT
