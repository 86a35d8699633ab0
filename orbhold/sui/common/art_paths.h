// Where every picture of the game lies, relative to the art folder ("bitmaps"), by kind of art, and the
// interface image table: 237 numbered pictures loaded into the image cache once (1 to 2 by the lobby, 1 to
// 236 at the start of a game) and then drawn by number, with the helpers that turn a game value (a mana
// kind, a house, a digit, a walk kind, a drop target, a turn phase, a direction) into a picture number.
// The image cache owns every picture; callers never free one.
#pragma once

#include <string>
#include <utility>

#include "platform/core/geometry.h"

class CDIB;

// ---- path rules (relative paths with "\") ------------------------------------------------------------
std::string MakeNationCardArtPath(int house);
std::string MakeKeepArtPath(int house, bool mask);
std::string MakeBigCardArtPath(int cardId);
std::string MakeSmallCardArtPath(const std::string& name);
std::string MakeSetArtPath(int cardId);
std::string MakeSoundFileName(int number);
std::string MakeNationExtraArtPath(const std::string& name, const std::string& suffix);
std::string MakeRaceFolderPath(int house);
std::string MakeRaceArtPath(int house);
// The picture behind the help of a house's recruit.
std::string MakeRecruitHelpArtPath(int house);
std::string MakeMonsterArtPath(int monster);
std::string MakeDeckArtPath(const std::string& name, const std::string& extension);
std::string MakeInterfaceArtPath(const std::string& name, const std::string& extension);
std::string MakeEndGameArtPath(const std::string& name, const std::string& extension);
std::string MakeLobbyJpgPath(const std::string& name);
std::string MakeLobbyBmpPath(const std::string& name);
std::string MakeLobbyLinkArtPath(const std::string& name);
// The decks folder's per-copy location, "\", name and extension (no "." added).
std::string MakeDeckFilePath(const std::string& name, const std::string& extension);

// ---- finding (full path, or empty after the message box of the id) ------------------------------------
std::string FindSetArt(int cardId);                                                 // "CantFindSetArt"
std::string FindDeckArt(const std::string& name, const std::string& extension);     // "CantFindUIImage"
std::string FindUIImagePath(const std::string& name, const std::string& extension); // "CantFindUIImage"
std::string FindEndGameArt(const std::string& name, const std::string& extension);  // "CantFindEndImage"
std::string FindHelpFile(const std::string& name, const std::string& extension);    // "CantFindHelp"
std::string FindProgramHelp();

// ---- pictures ----------------------------------------------------------------------------------------
// The cached picture of a relative path (a missing file raises a box); null when it cannot be had.
CDIB* GetInterfaceImage(const std::string& path);
void LoadInterfaceImageInto(const std::string& path, CDIB*& out);
CDIB* GetArtImage(const std::string& path, int reportMode);
void LoadArtImageInto(const std::string& path, int reportMode, CDIB*& out);

inline constexpr int kUIImageCount = 237;
// The table's path of a number ("" for 0 or outside 0 to 236).
const std::string& GetUIImageRecordPath(int number);
// The picture of a table entry (null until loaded); a number outside 0 to 236 throws std::out_of_range.
CDIB* GetUIImage(int number);
// The path the slot holds once loaded ("" before).
const std::string& GetUIImageSlotPath(int number);
// Loads the entries first to last (inclusive); answers how many failed.
int PreloadUIImages(int first, int last);
// The game's start loads the whole table (1 to 236); a missing picture is reported once by the image cache
// and its slot stays empty. Answers how many failed.
int PreloadGameUIImages();
// Empties the table (the pictures stay in the cache).
void ResetUIImagesForTest();

// base + n - 1 for n 1 to 5, else null.
CDIB* GetNumberedImage(int base, int n);
CDIB* GetMinionDropImage(int n);
CDIB* GetSquareDropImage(int n);
CDIB* GetManaImage(int manaPosition);
CDIB* GetHouseFilterImage(int house);
CDIB* GetSignedIndicatorImage(int digit, int sign);
CDIB* GetFortressMaskImage(int direction);
CDIB* GetPhaseButtonImage(int phase, int pressed);
CDIB* GetWalkImage(int walkFlag, int high);
// The numbers these helpers use.
int ManaImageNumber(int manaPosition);
int SignedIndicatorNumber(int digit, int sign);
int WalkImageNumber(int walkFlag, int high);
int PhaseButtonNumber(int phase, int pressed);

// A structure picture name of an older stored game -> its number (0 when unknown, after an assertion).
int FindOldStructureArt(const std::string& name);
// The first of 182 to 195 whose loaded slot path matches; 183 when none does.
int FindSidebarArt(const std::string& name);
// Names match a table path when they agree on all but the path's last character (".bm_" finds ".bmp").
bool MatchesTablePath(const std::string& name, const std::string& tablePath);

// Draws the w x h part at (sx, sy) of interface image `number` keyed onto the target at (x, y + target
// height - image height). Answers the target.
CDIB* BlitUIImage(CDIB* target, int number, int w, int h, int x, int y, int sx, int sy);
CDIB* BlitNamedImage(CDIB* target, const std::string& path, int w, int h, int x, int y, int sx, int sy);
CPoint ScaleBy(int x, int y, int factor);
