// Constant values shared by the whole program, made once and never changed.
#pragma once

#include <string>

#include "platform/core/geometry.h"

// The one text that stays empty for the whole run; getters that have nothing to give answer it.
const std::string& GetEmptyString();
// The same text under the class-library extensions' name.
inline const std::string& EmptyCString() {
    return GetEmptyString();
}
const plat::CPoint& ZeroPoint();
const plat::CSize& ZeroSize();
inline constexpr char DefaultModeLetter = 'D';
