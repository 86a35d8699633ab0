// The class codes of minions (GetMinionClassCode: the minion's type shifted left by 12) and the class masks
// that MinionIsKind and the card layers test them with.
#pragma once

#include "orbhold/selements/card_name.h"

using MinionClassName = TCardName<struct SMinionClassNames>;
inline constexpr MinionClassName kClassSwordsman{0x1000};
inline constexpr MinionClassName kClassArcher{0x2000};
inline constexpr MinionClassName kClassZiggy{0x3000};
inline constexpr MinionClassName kClassMonster{0x4000};
// Masks beside the codes of one class: a ziggy's code has both recruit bits.
inline constexpr MinionClassName kClassAnyRecruit{kClassSwordsman | kClassArcher};
inline constexpr MinionClassName kClassAnyMinion{kClassAnyRecruit | kClassMonster};
