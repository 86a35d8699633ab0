// The interface fonts 5 to 29 of the screens (faces "Exocet", "Arial Rounded MT Bold", "Tahoma", "Verdana"
// and the interface face), registered with the font manager and made on first request.
#pragma once

namespace plat {
class Font;
}

// Registers fonts 5 to 29 (once; later calls do nothing).
void RegisterUIFonts();
// The font of a number (registering the table first when needed); null for an empty slot or a number past
// the table.
const plat::Font* GetUIFont(int number);
