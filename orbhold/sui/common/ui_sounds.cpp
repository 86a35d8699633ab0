/*
 * Maps sound numbers to file names and to sound objects that are fetched on first need and then
 * remembered in a table. Playing runs from the option check through the log line to the table
 * lookup, and the load happens inside that lookup. The table borrows its pointers from the sound
 * cache, so releasing must empty it before the cache goes. The two preloads open the device and
 * fill the first part of the table ahead of time.
 */
#include "orbhold/sui/common/ui_sounds.h"

#include <array>

#include "mirovane/mvsound/directx_sound.h"
#include "mirovane/mvui/resource_caches.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The position is the sound number, so inserting or moving a line renumbers every sound after it.
// Entry 0 stands for silence and also answers for invalid numbers.
const std::array<std::string, kSoundCount> kSoundFiles = {
    "",
    "bell.wav",
    "move_boink.wav",
    "chat_tata.wav",
    "chat_monkey_chitter.wav",
    "chat_monkey_yeek.wav",
    "chat_dog_bark.wav",
    "chat_cat_yowl.wav",
    "fanfare.wav",
    "select.wav",
    "select_forest.wav",
    "select_mountain.wav",
    "select_swamp.wav",
    "select_volcano.wav",
    "select_water.wav",
    "hand_miss.wav",
    "hand_bounce.wav",
    "hand_hit.wav",
    "arrow_miss.wav",
    "arrow_hit.wav",
    "Abom_eat.wav",
    "Abom_saw.wav",
    "Banshee.wav",
    "Bard_green.wav",
    "Bard_yellow.wav",
    "Bard_red.wav",
    "create_mountain.wav",
    "create_swamp.wav",
    "create_water.wav",
    "flaming_hit.wav",
    "glass_break.wav",
    "move_gatemouth.wav",
    "move_somersault.wav",
    "music_bagpipes.wav",
    "music_drumroll.wav",
    "music_organ.wav",
    "Hop_striders.wav",
    "Hop_firewyrm.wav",
    "Abom_implode.wav",
    "Making_mine.wav",
    "War_shatter.wav",
};

CardSoundRelease g_cardSoundRelease = nullptr; // code, set once by the client

// Global focus: the lobby's sounds play while its window is in the background.
constexpr unsigned long kGlobalFocus = 0x8000;

std::array<CDirectXSound*, kSoundCount>& Store_() {
    static std::array<CDirectXSound*, kSoundCount> store{};
    return store;
}

bool LoadSound_(int number, unsigned long flags) {
    // A reference, so the assignment below fills the table itself.
    CDirectXSound*& slot = Store_().at(static_cast<size_t>(number));
    // The flags count just for the load that succeeds; later calls get the same object whatever
    // flags they pass. After a failure the slot stays null and the next call tries again.
    if (!slot)
        slot = GetNamedSound(kSoundFiles.at(static_cast<size_t>(number)), MV::kReportLog, flags);
    return slot != nullptr;
}

int Preload_(void* window, int last, unsigned long flags) {
    // Without a device no file is tried, and -1 keeps this apart from 0, which means everything
    // loaded.
    if (!InitSound(window))
        return -1;
    int failures = 0;
    for (int n = 1; n <= last; ++n)
        if (!LoadSound_(n, flags))
            ++failures;
    return failures;
}

} // namespace

const std::string& GetSoundFileName(int number) {
    return number > 0 && number < kSoundCount ? kSoundFiles[static_cast<size_t>(number)] : kSoundFiles[0];
}

CDirectXSound* GetSound(int number, unsigned long creationFlags) {
    // The device test comes before the range test, so a bad number is logged only when there is a
    // device.
    if (number == 0 || !IsSoundAvailable())
        return nullptr;
    if (number < 0 || number >= kSoundCount) {
        Log(kLogSystem) << "GetSound(" << number << "): out of range!" << std::endl;
        return nullptr;
    }
    LoadSound_(number, creationFlags);
    return Store_()[static_cast<size_t>(number)];
}

void PlayGameSound(int number, uint32_t playFlags, unsigned long creationFlags) {
    // With the option off the call ends before the log line, so nothing is recorded either.
    if (!IsOptionsOptionSet("Sound", 0))
        return;
    RestartGameSound(number, playFlags, creationFlags);
}

void RestartGameSound(int number, uint32_t playFlags, unsigned long creationFlags) {
    // Number 0 is a normal request for silence and leaves no log line.
    if (number == 0)
        return;
    CDirectXSound* sound = GetSound(number, creationFlags);
    // The record lets a run without a sound card (tests, servers) show what a player would have heard.
    Log(kLogTrace) << "Sound " << number << " " << GetSoundFileName(number)
                   << (sound                ? ""
                       : IsSoundAvailable() ? ": not loaded"
                                            : ": no sound device")
                   << std::endl;
    if (sound)
        sound->Play(playFlags);
}

void StopGameSound(int number) {
    if (number > 0 && number < kSoundCount)
        if (CDirectXSound* sound = Store_()[static_cast<size_t>(number)])
            sound->Stop();
}

int TerrainSelectSound(int terrain) {
    switch (terrain) {
    case 1:
        return 10;
    case 2:
        return 14;
    case 3:
    case 6:
        return 11;
    case 5:
        return 13;
    case 7:
        return 12;
    default:
        return 0;
    }
}

void PlayTerrainSelectSound(int terrain) {
    PlayGameSound(9);
    // Terrains without a sound of their own give 0, which plays nothing after the click.
    PlayGameSound(TerrainSelectSound(terrain));
}

int PreloadLobbySounds(void* window) {
    return Preload_(window, 7, kGlobalFocus);
}

int PreloadGameSounds(void* window) {
    // Sounds 1..7 already loaded by the lobby keep their global focus, because filled slots are
    // not loaded again.
    return Preload_(window, 19, 0);
}

void SetCardSoundRelease(CardSoundRelease release) {
    g_cardSoundRelease = release;
}

namespace OUI {

void ReleaseSounds() {
    if (g_cardSoundRelease)
        g_cardSoundRelease();
    // The slots are cleared before the cache drops the sounds they point to. The :: on the next
    // call is needed, since the plain name would call this function again.
    Store_().fill(nullptr);
    ::ReleaseSounds();
}

} // namespace OUI
