/*
 * Decides which game options this client has, gathers them as bits and words the warning shown
 * when two players' sets differ. A switch from the configuration counts at once on a trusted
 * machine and otherwise depends on the realm flags, which come from a replaceable callback.
 * GetOptionBits collects the local side, IsNinjaOptionSet asks what is in force in a game, and
 * ShowNinjaDiff sends one text to chat and box.
 */
#include "kestrane/ksdata/game_options.h"

#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/wording.h"

namespace {

// The realm flags under which a switch set on an untrusted machine counts.
constexpr uint32_t kRealmOptionFlags = 2 | 8;
// The chat display's kind for a line from no speaker.
constexpr int kChatNoticeKind = 7;

// Answers a reference so that the setter can replace the stored callback; until then it is empty,
// which counts as no realm.
std::function<std::optional<uint32_t>()>& RealmFlagsSource() {
    static std::function<std::optional<uint32_t>()> source;
    return source;
}

} // namespace

const std::vector<SConfigSwitch>& GetGameOptions() {
    static const std::vector<SConfigSwitch> options = {
        {"StaticCosts", "1", kOptStaticCosts},
        {"TerrainSeed", "1", kOptTerrainSeed},
        {"NoStructures", "1", kOptNoStructures},
        {"NoTerrain", "1", kOptNoTerrain},
    };
    return options;
}

void SetLastRealmFlagsSource(std::function<std::optional<uint32_t>()> source) {
    RealmFlagsSource() = std::move(source);
}

bool IsOptionSwitchOn(const SConfigSwitch& option) {
    const auto [set, trusted] = ReadConfigSwitch(option.name);
    if (!set)
        return false;
    if (trusted)
        return true;
    // Either flag is enough: the mask is 10, so flags 8 pass, while 4 + 16 = 20 shares no bit with
    // it and fails.
    const auto& source = RealmFlagsSource();
    const std::optional<uint32_t> flags = source ? source() : std::nullopt;
    return flags && (*flags & kRealmOptionFlags) != 0;
}

uint32_t GetOptionBits() {
    uint32_t bits = 0;
    for (const SConfigSwitch& option : GetGameOptions())
        if (IsOptionSwitchOn(option))
            bits |= option.bits;
    // More than a query: this call also hands the shared libraries' bits to the local option
    // manager.
    return bits | AnnounceLocalPowers();
}

bool IsNinjaOptionSet(uint32_t bits, const PT::INinjaManager* options) {
    // Without a manager given, the current one is asked; if there is none either, no option is in
    // force.
    if (!options)
        options = GetNinjaManager();
    return options && options->HasOptions(bits);
}

void DescribeOptions(std::vector<std::string>& lines, const SOptionSide& side) {
    if (side.second == 0)
        return;
    const std::vector<SConfigSwitch>& options = GetGameOptions();
    DescribePowers(lines, side, options.data(), options.data() + options.size());
    // The shared libraries' options follow without a header of their own.
    DescribeLocalPowers(lines, {std::string(), side.second});
}

std::string ShowNinjaDiff(IChatDisplay* chat, const SOptionSide& local, const SOptionSide& remote) {
    if (local.second == 0 && remote.second == 0)
        return {};
    std::vector<std::string> lines = {"We Have Prevented an OOS!"};
    // The message may hold several lines. They are split here because the chat joins with "\n" and
    // the box with "\r\n".
    bool ended = false;
    for (std::string& line : SplitText(GetMessageText("NinjaDiff"), '\n', ended))
        lines.push_back(std::move(line));
    DescribeOptions(lines, local);
    DescribeOptions(lines, remote);
    const std::string text = JoinText(lines, "\n");
    if (chat)
        chat->DisplayChat(std::string(), text, kChatNoticeKind);
    // Only the heading goes to the log; this line and the box come even without a chat display.
    Log(kLogMilestone) << "ks::SNjD(): " << lines.front() << std::endl;
    plat::ThePresenter().AppBox(JoinText(lines, "\r\n"), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return text;
}
