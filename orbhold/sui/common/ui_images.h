// Interface pictures: the rules that name every kind of art file, and the numbered interface image table
// that the game screens draw from (loaded into the art cache in part by the lobby, wholly at game start).
#pragma once

#include <string>

#include "platform/core/geometry.h"

class CDIB;

inline constexpr int kUIImageCount = 237;

// Art paths (backslashes, relative to the interface art folder unless named otherwise).
std::string MakeNationCardArtPath(int house);
std::string MakeKeepArtPath(int house, bool mask);
std::string MakeBigCardArtPath(int cardId);
std::string MakeSmallCardArtPath(const std::string& name);
std::string MakeSetArtPath(int cardId);
std::string FindSetArt(int cardId);
std::string MakeSoundFileName(int number);
std::string MakeNationExtraArtPath(const std::string& name, const std::string& suffix);
std::string MakeRaceFolderPath(int house);
std::string MakeRaceArtPath(int house);
std::string MakeMonsterArtPath(int monster);
std::string MakeDeckArtPath(const std::string& name, const std::string& extension);
std::string FindDeckArt(const std::string& name, const std::string& extension);
std::string MakeInterfaceArtPath(const std::string& name, const std::string& extension);
std::string FindUIImagePath(const std::string& name, const std::string& extension);
std::string MakeEndGameArtPath(const std::string& name, const std::string& extension);
std::string FindEndGameArt(const std::string& name, const std::string& extension);
std::string MakeLobbyJpgPath(const std::string& name);
std::string MakeLobbyBmpPath(const std::string& name);
std::string MakeLobbyLinkArtPath(const std::string& name);
std::string FindHelpFile(const std::string& name, const std::string& extension);

// Pictures from the art cache (owned by it).
CDIB* GetInterfaceImage(const std::string& path);
void LoadInterfaceImageInto(const std::string& path, CDIB** out);
CDIB* GetArtImage(const std::string& path, int reportMode);
void LoadArtImageInto(const std::string& path, int reportMode, CDIB** out);

// The numbered table. Numbers outside 0..236 throw std::out_of_range.
const std::string& GetUIImageRecordPath(int number); // the static record, loaded or not
const std::string& GetUIImageSlotPath(int number);   // empty until loaded
CDIB* GetUIImage(int number);                        // null until loaded
// Loads the entries first..last (inclusive); answers how many failed.
int PreloadUIImages(int first, int last);
// Tests: every slot empty again (the cache keeps its pictures).
void ResetUIImagesForTest();

CDIB* GetNumberedImage(int base, int n); // n 1..5
CDIB* GetMinionDropImage(int n);
CDIB* GetSquareDropImage(int n);
CDIB* GetManaImage(int manaPosition);
CDIB* GetHouseFilterImage(int house);
CDIB* GetSignedIndicatorImage(int digit, int sign);
CDIB* GetFortressMaskImage(int direction);
CDIB* GetPhaseButtonImage(int phase, int pressed);
int WalkImageNumber(int walkFlag, int high);
CDIB* GetWalkImage(int walkFlag, int high);
int FindOldStructureArt(const std::string& name);
int FindSidebarArt(const std::string& name);
// A stored name matches a table path when all but the path's last character agree.
bool MatchesTablePath(const std::string& name, const std::string& tablePath);

// Draws width x height at source of the picture onto target at (x, y + target height - picture height),
// keyed by the picture's transparent colour.
CDIB* BlitUIImage(CDIB* target, int number, int width, int height, int x, int y, int sourceX, int sourceY);
CDIB* BlitNamedImage(CDIB* target, const std::string& path, int width, int height, int x, int y, int sourceX,
                     int sourceY);
CPoint ScaleBy(int x, int y, int factor);
