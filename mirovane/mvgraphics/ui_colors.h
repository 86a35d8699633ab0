// The two colour tables every screen picks its colours from by number: the X11 table (the CSS colour
// keywords without the "grey" spellings, "cyan" and "magenta", ordered by value: 0 "black", 4 "blue", 45
// "gray", 108 "red", 137 "white") and the game's nine interface colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

struct SNamedColor {
    COLORREF value;
    const char* name;
};

inline constexpr int kX11ColorCount = 138;
inline constexpr int kUIColorCount = 9;

// The colour of an entry; an index outside the table throws std::out_of_range.
COLORREF GetX11Color(int index);
COLORREF GetUIColor(int index);
const std::vector<SNamedColor>& GetX11ColorTable();
const std::vector<SNamedColor>& GetUIColorTable();
// One colour per index, in order (each index checked as above).
std::vector<COLORREF> MakeX11ColorList(const std::vector<int32_t>& indices);
std::vector<COLORREF> MakeUIColorList(const std::vector<int32_t>& indices);

// The X11 entries the program names.
inline constexpr int kX11Black = 0;
inline constexpr int kX11LightGoldenrodYellow = 106;
inline constexpr int kX11PeachPuff = 121;
inline constexpr int kX11White = 137;
