// The class codes of minions (GetMinionClassCode: the minion's type shifted left by 12) and the class masks
// that MinionIsKind and the card layers test them with.
#pragma once

inline constexpr int kClassSwordsman = 0x1000;
inline constexpr int kClassArcher = 0x2000;
inline constexpr int kClassZiggy = 0x3000;
inline constexpr int kClassMonster = 0x4000;
// Masks beside the codes of one class: a ziggy's code has both recruit bits.
inline constexpr int kClassAnyRecruit = kClassSwordsman | kClassArcher;
inline constexpr int kClassAnyMinion = kClassAnyRecruit | kClassMonster;
