// What the lobby screen and its challenge dialogs decide without windows: which toggles show and what
// their captions say, the challenge button's looks, a person's statistics columns, the status report, the
// person list's pictures, the rating wager and the texts that describe a challenge. Values that come from
// other players (statistics, challenge terms, states) are checked here; one out of range reads as a
// neutral text instead of throwing or printing garbage.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace PT {
struct SPlayerStats;
}
namespace MVUI {
class CImageArk;
}
namespace MV {
class SChallengeData;
}

// The kinds of selection a toggle applies to.
constexpr int kSelectNobody = 1;
constexpr int kSelectOther = 2;
constexpr int kSelectSelf = 4;

// Lobby options the toggles show: chat settings and the selected person's muted flag.
constexpr int kOptionMuted = 4;
constexpr int kOptionWhisper = 32;
constexpr int kOptionTalking = 64;
constexpr int kOptionSquelch = 128;

struct SLobbyToggle {
    int selections;
    int control;
    int option;     // 0: shows no option
    int realmFlags; // 0: every realm
    int hiddenBy;   // 0: never hidden
    int mode;
    int captionRect; // index into the lobby layout table
    const char* caption;
    int captionMode;
};

const std::array<SLobbyToggle, 6>& LobbyToggles();

struct SToggleDecision {
    bool shown = false;
    bool captioned = false;
    bool setsCheck = false; // the row shows an option: check = its state
    bool check = false;
};

// isSet answers a lobby option (false when there is no lobby).
SToggleDecision DecideToggle(const SLobbyToggle& row, int selectionKind, int realmFlags,
                             const std::function<bool(int)>& isSet);
// The caption drawn for a shown and captioned row; talkTarget empty when the chat talks to nobody.
std::string ToggleCaption(const SLobbyToggle& row, const std::string& selectedName,
                          const std::string& talkTarget);

// The lobby layout table (pixels of the lobby's client area): 0 nothing, 1 own name, 2 status line, 3 the
// selected person's title, 4 the tag, 5 and 6 the toggle captions.
struct SLobbyRect {
    int left, top, width, height;
};
const SLobbyRect& LobbyLayoutRect(int index);

// The background's hot spots: 0 the player's own tag (edited in place), 1 and 2 the web links "Learn" and
// "BuyCards", 3 the vendor advertisement. Kind 0 edits the tag, 1 opens the key's web link, 2 the advert.
struct SLobbyHotSpot {
    const char* key;
    int kind;
    SLobbyRect rect;
};
const std::array<SLobbyHotSpot, 4>& LobbyHotSpots();
// The first hot spot holding the point (client pixels); -1 when none.
int LobbyHotSpotAt(int x, int y);

// The challenge button: look 0 (nothing to do), 2 challenge, 4 withdraw, 8 launching, 9 declines.
int ChallengeLook(int fsmState, bool challengeable, const std::string& name);
struct SChallengeLookStyle {
    std::string caption;
    int font = 0; // interface font number; 0 none
    bool windowEnabled = false;
    bool enabledLook = false;
};
// False for a look outside the table.
bool ChallengeLookStyle(int look, const std::string& name, SChallengeLookStyle& style);

// One person's statistics line: six columns, empty where nothing is drawn.
std::array<std::string, 6> PersonStatsColumns(const PT::SPlayerStats& stats);
// The rectangles of the six columns, as offsets from the line's origin.
const std::array<SLobbyRect, 6>& PersonStatsRects();

// The lobby status report as chat lines: speaker, text and X11 colour index.
struct SReportLine {
    std::string speaker;
    std::string text;
    int x11Colour = 0;
};
std::vector<SReportLine> StatusReportLines(const std::vector<std::pair<std::string, std::string>>& realms,
                                           const std::vector<std::pair<std::string, std::string>>& games,
                                           int32_t players);

// The person list: the row picture (a rank badge for the twelve best) and the state icon number.
int PersonPictureNumber(uint32_t avatar, const PT::SPlayerStats& stats);
int PersonStateIcon(int32_t stateBits, int32_t localFlags);
// Where a row's state icon is drawn: a narrow box at the row's left, before its picture.
CRect PersonStateIconRect(const CRect& row);
// The row picture's index in the avatar list of the "lobby" image archive; 0 when the archive or that list
// is missing, or the list has no such picture.
int PersonPictureIndex(uint32_t avatar, const PT::SPlayerStats& stats);
// The "lobby" image archive (avatars, and state icons in its third list), loaded on first use; null when
// it cannot be read.
MVUI::CImageArk* LobbyImageArk();

// The rating a game moves: the formula for ratings a and b (constants K 16, D 600, p 0.15).
double RatingChange(double a, double b);
// " (+W if you win, -L if you lose)" with the given decimals; empty without both records.
std::string WagerText(const PT::SPlayerStats* player, const PT::SPlayerStats* opponent, int precision);
// The decimals of the wager from the Debug setting (default 1), kept within 0 to 6.
int WagerPrecision();

// The ponder dialog's title: the challenger's name and the wording of the sender state.
std::string PonderTitle(const std::string& challenger, int senderState);
// The four paragraphs that describe the terms (game kind with the wager when ranked, layout, map, clock).
std::string ChallengeDescription(const MV::SChallengeData& data, const std::string& wager, bool composing);
// The map's name for a map index (-1 none); a neutral text outside the table.
std::string MapText(int mapIndex);
