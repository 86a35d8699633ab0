// The ids of spells: cards (1 to 1096) and helpers (4096 and up; the scenario helpers 8193 to 8199). Plain
// enums over int, so that an id passes wherever a number is taken; a number becomes an id only by a cast,
// at the places that name the kind of id they take. Card files keep writing their ids as numbers.
#pragma once

enum EnumSpellId : int { kNoSpellId = 0 };
enum EnumHelperId : int { kNoHelperId = 0 };
