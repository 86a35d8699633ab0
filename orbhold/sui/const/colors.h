// The two colour tables every screen picks its colours from by number: the web colour names (the "X11"
// table, ordered by value) and the game's own interface colours. Numbers are positions in the tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

struct SNamedColor {
    COLORREF value = 0;
    const char* name = "";
};

inline constexpr int kX11ColorCount = 138;
inline constexpr int kUIColorCount = 9;

// An index outside the table throws std::out_of_range.
COLORREF GetX11Color(int index);
COLORREF GetUIColor(int index);
const SNamedColor& GetX11Entry(int index);
const SNamedColor& GetUIEntry(int index);
std::vector<COLORREF> MakeX11ColorList(const int32_t* first, const int32_t* last);
std::vector<COLORREF> MakeUIColorList(const int32_t* first, const int32_t* last);
