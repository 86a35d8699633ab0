// Cards a driven client deals besides the card sets' (the headless client, the lockstep games): each does
// something both clients must do alike (a draw from the game's generator, damage, a value altered every
// turn, a spell that stays on a square, on the world or on every minion of a group). Registered by id, so
// orders name them as they name any card.
#pragma once

#include <vector>

inline constexpr int kCardWound = 9101;    // a manifestation on a minion: 1..4 damage, drawn
inline constexpr int kCardBlessing = 9102; // an alteration of a minion: +2 max hit points, a draw each turn
inline constexpr int kCardSigil = 9103;    // an alteration of a square
inline constexpr int kCardOmen = 9104;   // a world spell: a draw each turn, now and then 1 damage to a minion
inline constexpr int kCardBanner = 9105; // an alteration of a whole group: +1 max hit points on each minion

// Registers them once per process.
void RegisterLockstepCards();
// Registers the group card. Every registered card joins a driver's default repertoire, so games that are to
// play it register it inside a registry scope (SSpellRegistryScope) and other games go on without it.
void RegisterLockstepGroupCard();
const std::vector<int>& LockstepCardIds();
