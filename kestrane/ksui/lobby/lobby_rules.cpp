/*
 * Turns lobby state into values a window can draw: table rows, rectangles, captions, picture
 * numbers and texts. The fixed tables are function-local statics handed out by const reference,
 * and the functions next to them read a row for the current situation. A toggle goes through
 * DecideToggle first, and ToggleCaption follows for a row that is both shown and captioned; the
 * challenge button likewise gets a number from ChallengeLook and hands it to ChallengeLookStyle.
 * Counts, ratings and indexes are range checked before they are added, converted or looked up, and
 * a bad one ends as a neutral text, an empty string or entry 0.
 */
#include "kestrane/ksui/lobby/lobby_rules.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "mirovane/mvlobby/challenge_data.h"
#include "mirovane/mvui/resource_caches.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptelements/lobby_enums.h"

namespace {

constexpr char kUnknown[] = "?";

// Ratings and counts from another client; anything beyond these is not a real record.
constexpr double kMaxRating = 100000.0;
// Two counts at this limit add up to 200000000, which still fits an int32_t, so PersonStatsColumns
// can add two checked counts without overflow.
constexpr int32_t kMaxCount = 100000000;

bool CountOk(int32_t n) {
    return n >= 0 && n <= kMaxCount;
}

std::string CountText(int32_t n) {
    return CountOk(n) ? std::to_string(n) : kUnknown;
}

// NaN and the infinities fail here, so a rating that passes converts to long long without overflow
// and gives a finite wager.
bool RatingOk(double r) {
    return std::isfinite(r) && r >= 0.0 && r <= kMaxRating;
}

} // namespace

// Several rows share caption rectangle 5 or 6, and their conditions keep two captions from landing
// in the same one. With another person selected, 149 is captioned while talking is on, which is
// just when 148 is hidden; 151 then drops its caption because 150 writes in rectangle 6.
const std::array<SLobbyToggle, 6>& LobbyToggles() {
    static const std::array<SLobbyToggle, 6> rows = {{
        {kSelectNobody | kSelectOther, 149, kOptionTalking, 0, 0, 1, 5, "Talking to", 2},
        {kSelectNobody | kSelectOther, 151, kOptionSquelch, 2 | 8, 0, 2, 6, "Squelch all players", 0},
        {kSelectOther, 148, kOptionWhisper, 0, kOptionTalking, 0, 5, "Whisper to", 1},
        {kSelectOther, 150, kOptionMuted, 0, 0, 0, 6, "Mute", 1},
        {kSelectSelf, 152, 0, 0, 0, 0, 5, "Decline all challenges", 0},
        {kSelectSelf, 153, 0, 0, 0, 0, 6, "Away from keyboard", 0},
    }};
    return rows;
}

// The filters run first, and a row that fails one returns the default decision: not shown, and
// setsCheck false. An empty isSet counts as every option being off.
SToggleDecision DecideToggle(const SLobbyToggle& row, int selectionKind, int realmFlags,
                             const std::function<bool(int)>& isSet) {
    SToggleDecision d;
    if ((row.selections & selectionKind) == 0)
        return d;
    // One shared bit is enough: a row asking for 2 | 8 passes in a realm with flag 2, flag 8 or
    // both.
    if (row.realmFlags != 0 && (row.realmFlags & realmFlags) == 0)
        return d;
    if (row.hiddenBy != 0 && isSet && isSet(row.hiddenBy))
        return d;
    // A row without an option leaves setsCheck false, so this decision says nothing about its
    // check mark.
    if (row.option == 0) {
        d.shown = d.captioned = true;
        return d;
    }
    const bool on = isSet && isSet(row.option);
    d.setsCheck = true;
    d.check = on;
    switch (row.mode) {
    case 0:
        d.shown = d.captioned = true;
        break;
    // With nobody selected the control appears while its option is on. With another person
    // selected it stays visible either way, but gets its caption while the option is on.
    case 1:
        d.shown = on || selectionKind == kSelectOther;
        d.captioned = on;
        break;
    // Shown for every selection that passed the filters, but captioned with nobody selected, since
    // the caption rectangle is otherwise needed by another row.
    case 2:
        d.shown = true;
        d.captioned = selectionKind == kSelectNobody;
        break;
    default:
        d.shown = d.captioned = true;
        break;
    }
    return d;
}

// captionMode chooses what follows the fixed words: 0 nothing, 1 the selected name ("Mute bob"), 2
// the talk target ("Talking to carol").
std::string ToggleCaption(const SLobbyToggle& row, const std::string& selectedName,
                          const std::string& talkTarget) {
    switch (row.captionMode) {
    case 0:
        return row.caption;
    case 1:
        return std::string(row.caption) + " " + selectedName;
    case 2:
        return talkTarget.empty() ? std::string(row.caption) + " (unknown)"
                                  : std::string(row.caption) + " " + talkTarget;
    default:
        return "(dunno)";
    }
}

// Entry 0 is an empty rectangle and doubles as the answer for an index outside the table, so a bad
// index yields zero size instead of a read past the array.
const SLobbyRect& LobbyLayoutRect(int index) {
    static const SLobbyRect rects[] = {{0, 0, 0, 0},       {8, 9, 203, 19},    {15, 32, 390, 17},
                                       {13, 372, 438, 19}, {15, 445, 432, 60}, {504, 504, 221, 22},
                                       {504, 521, 221, 22}};
    if (index < 0 || index >= static_cast<int>(std::size(rects)))
        return rects[0];
    return rects[index];
}

// Spot 0 repeats the numbers of entry 4 in LobbyLayoutRect. They are written out twice, so moving
// the tag means changing both.
const std::array<SLobbyHotSpot, 4>& LobbyHotSpots() {
    static const std::array<SLobbyHotSpot, 4> spots = {{{"", 0, {15, 445, 432, 60}},
                                                        {"Learn", 1, {6, 537, 223, 55}},
                                                        {"BuyCards", 1, {240, 537, 223, 55}},
                                                        {"VendorAd", 2, {469, 537, 330, 55}}}};
    return spots;
}

// The right and bottom edges are exclusive: spot 0 covers x 15 to 446 and y 445 to 504. The four
// rectangles do not overlap, so table order does not affect the result; the gaps between them,
// such as x 229 to 239, give -1.
int LobbyHotSpotAt(int x, int y) {
    const auto& spots = LobbyHotSpots();
    for (size_t i = 0; i < spots.size(); ++i) {
        const SLobbyRect& r = spots[i].rect;
        if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height)
            return static_cast<int>(i);
    }
    return -1;
}

// The challenge state outranks the selection: a challenge already sent can be withdrawn even when
// the name is empty. In the remaining states the name and challengeable decide.
int ChallengeLook(int fsmState, bool challengeable, const std::string& name) {
    if (fsmState == MV::kChallengeChal || fsmState == MV::kChallengeCounter)
        return 4;
    if (fsmState == MV::kChallengeAcpt)
        return 8;
    if (name.empty())
        return 0;
    return challengeable ? 2 : 9;
}

// Each known look assigns the whole struct, so no caption or flag of an earlier look survives; an
// unknown look leaves style as it was.
bool ChallengeLookStyle(int look, const std::string& name, SChallengeLookStyle& style) {
    switch (look) {
    case 0:
        style = {std::string(), 0, false, false};
        return true;
    case 2:
        style = {"Challenge " + name, 28, true, true};
        return true;
    case 4:
        style = {"Withdraw Challenge", 28, true, true};
        return true;
    case 8:
        style = {"Launching Game ...", 27, false, true};
        return true;
    case 9:
        style = {name + " declines", 26, false, true};
        return true;
    default:
        return false;
    }
}

std::array<std::string, 6> PersonStatsColumns(const PT::SPlayerStats& stats) {
    std::array<std::string, 6> c;
    // Filled before the early returns below, so unlisted and unranked people still show their
    // percentage.
    c[3] = (stats.percent >= 0 && stats.percent <= 100 ? std::to_string(stats.percent) : kUnknown) + "%";
    if (!stats.IsPublic()) {
        c[4] = "Unlisted";
        return c;
    }
    if (!(stats.rating >= 0.5)) { // NaN reads as unranked too
        c[4] = "Unranked";
        return c;
    }
    const PT::SPlayerRecord& r = stats.record;
    c[0] = CountText(r.counts[0]);
    // Both parts must pass before they are added; one bad part turns the whole sum into "?".
    c[1] =
        CountOk(r.counts[1]) && CountOk(r.counts[3]) ? std::to_string(r.counts[1] + r.counts[3]) : kUnknown;
    c[2] = CountText(r.counts[2]);
    // With a rankedCount of 0 no position fits, because it must be at least 1 and at most the
    // count.
    const bool placeOk =
        CountOk(stats.rankedCount) && stats.position >= 1 && stats.position <= stats.rankedCount;
    c[4] = placeOk ? std::to_string(stats.position) + " of " + std::to_string(stats.rankedCount) : kUnknown;
    // The cast drops the fraction, so 1712.9 reads 1712. The range check has to come first, since
    // converting a value like 1e300 would be undefined.
    c[5] = RatingOk(stats.rating) ? std::to_string(static_cast<long long>(stats.rating)) : kUnknown;
    return c;
}

const std::array<SLobbyRect, 6>& PersonStatsRects() {
    static const std::array<SLobbyRect, 6> rects = {{{0, 0, 51, 22},
                                                     {61, 0, 51, 22},
                                                     {123, 0, 51, 22},
                                                     {185, 0, 51, 22},
                                                     {261, 0, 120, 22},
                                                     {394, 0, 51, 22}}};
    return rects;
}

// The summary and the two headings are added whatever the lists hold, so an empty report has three
// lines. A realm's name becomes the speaker, while a game contributes its second string and leaves
// the speaker empty.
std::vector<SReportLine> StatusReportLines(const std::vector<std::pair<std::string, std::string>>& realms,
                                           const std::vector<std::pair<std::string, std::string>>& games,
                                           int32_t players) {
    std::vector<SReportLine> lines;
    lines.push_back({std::string(),
                     std::to_string(games.size()) + " games in progress, " + std::to_string(players) +
                         " players in " + std::to_string(realms.size()) + " realms.",
                     0});
    lines.push_back({std::string(), "\r\nRealms:", 0});
    for (const auto& [name, text] : realms)
        lines.push_back({name, text, 0});
    lines.push_back({std::string(), "\r\nGames:", 5});
    for (const auto& game : games)
        lines.push_back({std::string(), game.second, 5});
    return lines;
}

// Places 1 to 12 map to pictures 394 to 405, so third place gives 393 + 3 = 396.
int PersonPictureNumber(uint32_t avatar, const PT::SPlayerStats& stats) {
    // An unranked record carries the default place 1; only a ranked one earns a badge.
    if (stats.IsRated() && stats.position >= 1 && stats.position <= 12)
        return 393 + stats.position;
    // An avatar number wider than 16 bits becomes 0; the limit also keeps the cast to int from
    // going negative.
    return avatar > 0xFFFFu ? 0 : static_cast<int>(avatar);
}

// The order of the names matters: PersonPictureIndex reads the avatars as list 0.
MVUI::CImageArk* LobbyImageArk() {
    return GetImageArk("lobby", MV::kReportLog, "\\avatars_32x32x08", "", "\\states_09x32x04");
}

// PersonPictureNumber gives a picture's id, not its position, so the id is looked up here: badge
// 396 may well sit at index 3.
int PersonPictureIndex(uint32_t avatar, const PT::SPlayerStats& stats) {
    MVUI::CImageArk* ark = LobbyImageArk();
    const MVUI::CImageArch* avatars = ark ? ark->GetArch(0) : nullptr;
    if (!avatars)
        return 0;
    return avatars->IndexOfId(static_cast<uint32_t>(PersonPictureNumber(avatar, stats)));
}

// The two sources are merged before masking, so a bit set in either one counts, and higher bits
// such as 0x70 are dropped.
int PersonStateIcon(int32_t stateBits, int32_t localFlags) {
    // The state-image field holds four bits.
    return (stateBits | localFlags) & 0xF;
}

CRect PersonStateIconRect(const CRect& row) {
    return CRect(row.left + 2, row.top + 2, row.left + 14, row.bottom - 2);
}

// Gives what the holder of rating a gains by beating b. Equal ratings move 16; a lead of 300 moves
// 16 * (1 - 0.85 * 0.5) = 9.2. From a difference of 600 on, the result stays at 2.4 for the
// favourite or 29.6 for the underdog, the same values the sloped line reaches there.
double RatingChange(double a, double b) {
    constexpr double K = 16.0;
    constexpr double D = 600.0;
    constexpr double p = 0.15;
    const double d = a - b;
    if (d >= D)
        return K * p;
    if (d <= -D)
        return K * (2.0 - p);
    return K * (1.0 - (1.0 - p) * d / D);
}

// Losing is the opponent's win, so the second call swaps the ratings. For 1800 against 1500 with
// two decimals this reads +9.20 and -22.80.
std::string WagerText(const PT::SPlayerStats* player, const PT::SPlayerStats* opponent, int precision) {
    if (!player || !opponent || !RatingOk(player->rating) || !RatingOk(opponent->rating))
        return std::string();
    std::ostringstream out;
    out << std::fixed << std::setprecision(precision) << " (+"
        << RatingChange(player->rating, opponent->rating) << " if you win, -"
        << RatingChange(opponent->rating, player->rating) << " if you lose)";
    return out.str();
}

int WagerPrecision() {
    SRegistry debug(std::string(), "Debug", SRegistry::kCreate);
    const int32_t n = debug.Query("WagerPrecision", 1);
    return n < 0 ? 0 : n > 6 ? 6 : static_cast<int>(n);
}

std::string PonderTitle(const std::string& challenger, int senderState) {
    std::string wording;
    switch (senderState) {
    case MV::kChallengeChal:
        wording = "has challenged you!";
        break;
    case MV::kChallengeCounter:
        wording = "counters, preferring:";
        break;
    case MV::kChallengePlaying:
        wording = "is playing against you.";
        break;
    // States 0 to 9 without wording of their own are named by number; anything else, negatives
    // included, gets the unknown text.
    default:
        wording = senderState >= 0 && senderState <= 9
                      ? "(is in modal state " + std::to_string(senderState) + ")"
                      : std::string("(is in an unknown state)");
        break;
    }
    return challenger + " " + wording;
}

// The range is checked first, so MapKindName is called with -1 to 6 and nothing else.
std::string MapText(int mapIndex) {
    if (mapIndex < -1 || mapIndex > 6)
        return "(unknown map)";
    return PT::MapKindName(mapIndex);
}

std::string ChallengeDescription(const MV::SChallengeData& data, const std::string& wager, bool composing) {
    std::string kind;
    // While composing, an allowed kind of 1 replaces the chosen game kind and its wager with this
    // notice, even when m_gameKind says ranked.
    if (composing && data.m_allowedKind == 1) {
        kind = "Games with unranked players are unranked.";
    } else if (data.m_gameKind >= 0 && data.m_gameKind <= 4) {
        kind = PT::GameKindName(data.m_gameKind);
        if (data.m_gameKind == PT::kGameRanked)
            kind += wager;
    } else {
        kind = "(unknown game)";
    }
    const std::string layout = data.m_layout == 0 || data.m_layout == 1 ? MV::LayoutName(data.m_layout)
                                                                        : std::string("(unknown layout)");
    std::ostringstream clock;
    // Terms may carry no clock, so the pointer is tested before it describes itself.
    if (data.m_clock)
        data.m_clock->Describe(clock);
    else
        clock << "(no clock)";
    return kind + "\r\n\r\n" + layout + "\r\n\r\n" + MapText(data.m_mapKind) + "\r\n\r\n" + clock.str();
}
