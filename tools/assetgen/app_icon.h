// The program's icon for the desktop: a house's keep on a shield of its colour, in the sizes of the icon
// theme (hicolor).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// The sizes, in pixels, of the square icons the theme holds.
const std::vector<int>& AppIconSizes();

// Writes <folder>/<n>x<n>/apps/orbhold.png for every size; false with a message.
bool WriteAppIcons(const std::string& folder, std::string* error);

} // namespace assetgen
