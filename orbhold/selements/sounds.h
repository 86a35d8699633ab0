// The game's sounds by number, as the cards, the board and the screens ask for them; the file of each number
// is in the sound table (orbhold/sui/common/ui_sounds.cpp). 0 plays no sound.
#pragma once

#include "orbhold/selements/card_name.h"

using SoundName = TCardName<struct SSoundNames>;
// The numbers run from 0 to 40 without a gap. They are the link to the sound table, so a number
// changed here alone would play another sound's file.
inline constexpr SoundName kSoundNone{0};
inline constexpr SoundName kSoundBell{1};
inline constexpr SoundName kSoundMoveBoink{2};
inline constexpr SoundName kSoundChatTata{3};
inline constexpr SoundName kSoundChatMonkeyChitter{4};
inline constexpr SoundName kSoundChatMonkeyYeek{5};
inline constexpr SoundName kSoundChatDogBark{6};
inline constexpr SoundName kSoundChatCatYowl{7};
inline constexpr SoundName kSoundFanfare{8};
inline constexpr SoundName kSoundSelect{9};
// The plain select sound comes first, followed by one for each of five terrains, 10 to 14.
inline constexpr SoundName kSoundSelectForest{10};
inline constexpr SoundName kSoundSelectMountain{11};
inline constexpr SoundName kSoundSelectSwamp{12};
inline constexpr SoundName kSoundSelectVolcano{13};
inline constexpr SoundName kSoundSelectWater{14};
// Hand attacks have three results, 15 to 17, but arrows only two, so the step from miss to hit is
// 2 here and 1 there.
inline constexpr SoundName kSoundHandMiss{15};
inline constexpr SoundName kSoundHandBounce{16};
inline constexpr SoundName kSoundHandHit{17};
inline constexpr SoundName kSoundArrowMiss{18};
inline constexpr SoundName kSoundArrowHit{19};
inline constexpr SoundName kSoundAbominationEats{20};
inline constexpr SoundName kSoundAbominationSaws{21};
inline constexpr SoundName kSoundBanshee{22};
inline constexpr SoundName kSoundBardGreen{23};
inline constexpr SoundName kSoundBardYellow{24};
inline constexpr SoundName kSoundBardRed{25};
// Only three terrains have a create sound, so the distance to the select sounds varies: mountain
// goes from 11 to 26, water from 14 to 28.
inline constexpr SoundName kSoundCreateMountain{26};
inline constexpr SoundName kSoundCreateSwamp{27};
inline constexpr SoundName kSoundCreateWater{28};
inline constexpr SoundName kSoundFlamingHit{29};
inline constexpr SoundName kSoundGlassBreak{30};
inline constexpr SoundName kSoundMoveGatemouth{31};
inline constexpr SoundName kSoundMoveSomersault{32};
inline constexpr SoundName kSoundMusicBagpipes{33};
inline constexpr SoundName kSoundMusicDrumroll{34};
inline constexpr SoundName kSoundMusicOrgan{35};
inline constexpr SoundName kSoundHopStriders{36};
inline constexpr SoundName kSoundHopFirewyrm{37};
// Stands apart from the other two Abomination sounds, 20 and 21, so the three form no range.
inline constexpr SoundName kSoundAbominationImplodes{38};
inline constexpr SoundName kSoundMakingMine{39};
inline constexpr SoundName kSoundWarShatter{40};
