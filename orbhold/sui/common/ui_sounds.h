// The game's numbered sounds: a table of file names, each sound made on first use through the sound cache.
#pragma once

#include <cstdint>
#include <string>

class CDirectXSound;

inline constexpr int kSoundCount = 41;

// The file of a sound number ("" for 0 and numbers outside the table).
const std::string& GetSoundFileName(int number);
// The sound of a number, loaded on first use; null for 0, without a sound device, outside the table
// (logged) or when the file cannot be had (tried again next time).
CDirectXSound* GetSound(int number, unsigned long creationFlags);
// Plays when the option "Sound" is on.
void PlayGameSound(int number, uint32_t playFlags = 0, unsigned long creationFlags = 0);
// Plays whatever the option; every sound asked for is written to the log at level 7 with its file, and
// without a sound device the line says so and nothing else happens.
void RestartGameSound(int number, uint32_t playFlags = 0, unsigned long creationFlags = 0);
void StopGameSound(int number);
// Sound 9, then the terrain's own select sound (Forest 10, Water 14, Mountain and Void 11, Volcano 13,
// Swamp 12; other terrains none).
int TerrainSelectSound(int terrain);
void PlayTerrainSelectSound(int terrain);
// Open the device for the window and create sounds 1..7 (global focus) or 1..19; the failure count, -1
// when no device.
int PreloadLobbySounds(void* window);
int PreloadGameSounds(void* window);

// What the release drops before the table: the card sounds of the client (none until one is set).
using CardSoundRelease = void (*)();
void SetCardSoundRelease(CardSoundRelease release);

namespace OUI {
// Drops the card sounds, empties every slot of the sound table, then the sound cache and its device.
void ReleaseSounds();
} // namespace OUI
