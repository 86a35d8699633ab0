// The game's sounds by number, as the cards, the board and the screens ask for them; the file of each number
// is in the sound table (orbhold/sui/common/ui_sounds.cpp). 0 plays no sound.
#pragma once

inline constexpr int kSoundNone = 0;
inline constexpr int kSoundBell = 1;
inline constexpr int kSoundMoveBoink = 2;
inline constexpr int kSoundChatTata = 3;
inline constexpr int kSoundChatMonkeyChitter = 4;
inline constexpr int kSoundChatMonkeyYeek = 5;
inline constexpr int kSoundChatDogBark = 6;
inline constexpr int kSoundChatCatYowl = 7;
inline constexpr int kSoundFanfare = 8;
inline constexpr int kSoundSelect = 9;
inline constexpr int kSoundSelectForest = 10;
inline constexpr int kSoundSelectMountain = 11;
inline constexpr int kSoundSelectSwamp = 12;
inline constexpr int kSoundSelectVolcano = 13;
inline constexpr int kSoundSelectWater = 14;
inline constexpr int kSoundHandMiss = 15;
inline constexpr int kSoundHandBounce = 16;
inline constexpr int kSoundHandHit = 17;
inline constexpr int kSoundArrowMiss = 18;
inline constexpr int kSoundArrowHit = 19;
inline constexpr int kSoundAbominationEats = 20;
inline constexpr int kSoundAbominationSaws = 21;
inline constexpr int kSoundBanshee = 22;
inline constexpr int kSoundBardGreen = 23;
inline constexpr int kSoundBardYellow = 24;
inline constexpr int kSoundBardRed = 25;
inline constexpr int kSoundCreateMountain = 26;
inline constexpr int kSoundCreateSwamp = 27;
inline constexpr int kSoundCreateWater = 28;
inline constexpr int kSoundFlamingHit = 29;
inline constexpr int kSoundGlassBreak = 30;
inline constexpr int kSoundMoveGatemouth = 31;
inline constexpr int kSoundMoveSomersault = 32;
inline constexpr int kSoundMusicBagpipes = 33;
inline constexpr int kSoundMusicDrumroll = 34;
inline constexpr int kSoundMusicOrgan = 35;
inline constexpr int kSoundHopStriders = 36;
inline constexpr int kSoundHopFirewyrm = 37;
inline constexpr int kSoundAbominationImplodes = 38;
inline constexpr int kSoundMakingMine = 39;
inline constexpr int kSoundWarShatter = 40;
