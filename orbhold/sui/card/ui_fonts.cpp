/*
 * Fills the font manager with the screens' own fonts and hands out a font by its number. A lookup
 * first makes sure that the library's fonts and then this table are registered, judging by the
 * manager's size, so a screen can ask for a font without any set-up call.
 */
#include "orbhold/sui/card/ui_fonts.h"

#include <iterator>

#include "pombrel/pbui/font_manager.h"

void RegisterUIFonts() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // number, height, weight, italic, quality, face (null: the interface face)
    static const PBUI::SFontDef fonts[] = {
        {5, -8, 400, false, 0, "Exocet"},    {6, -8, 400, false, 0, "Arial Rounded MT Bold"},
        {7, -7, 500, false, 0, "Tahoma"},    {8, -8, 500, false, 0, "Tahoma"},
        {9, -9, 400, false, 0, "Tahoma"},    {10, -10, 400, false, 0, "Tahoma"},
        {11, -11, 400, false, 0, "Tahoma"},  {12, -7, 500, false, 0, "Verdana"},
        {13, -8, 500, false, 0, "Verdana"},  {14, -9, 400, false, 0, "Verdana"},
        {15, -10, 400, false, 0, "Verdana"}, {16, -11, 400, false, 0, "Verdana"},
        {17, -8, 400, false, 0, nullptr},    {18, -9, 400, false, 0, nullptr},
        {19, -10, 400, false, 0, nullptr},   {20, -11, 400, false, 0, nullptr},
        {21, -12, 400, false, 0, nullptr},   {22, -12, 700, false, 0, nullptr},
        {23, -13, 600, false, 0, nullptr},   {24, -14, 400, false, 0, nullptr},
        {25, -14, 600, false, 0, nullptr},   {26, -14, 600, true, 0, nullptr},
        {27, -15, 700, false, 0, nullptr},   {28, -16, 700, false, 0, nullptr},
        {29, -22, 400, false, 0, nullptr},
    };
    // The rows run from 5 to 29 without a gap, so a manager holding 30 slots (0 to 29) counts as
    // complete in GetUIFont.
    PBUI::RegisterFonts(5, std::begin(fonts), std::end(fonts));
}

const plat::Font* GetUIFont(int number) {
    // Fonts 1 to 4 are the graphics library's, 5 to 29 this table's.
    if (PBUI::GetFontManager().Size() < 5)
        PBUI::RegisterInterfaceFonts();
    if (PBUI::GetFontManager().Size() < 30)
        RegisterUIFonts();
    // The sign is tested before the cast, because -1 would become a huge size_t.
    return number < 0 ? nullptr : PBUI::GetFontAt(static_cast<size_t>(number));
}
