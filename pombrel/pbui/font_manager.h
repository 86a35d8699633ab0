// The interface fonts of every screen: one process-wide table of font definitions registered at start-up
// by index, each font made on its first request and kept to the end of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dc.h"

namespace PBUI {

struct SFontDef {
    int32_t id = 0; // 0: an empty slot
    int32_t height = 0;
    int32_t weight = 400;
    bool italic = false;
    uint8_t quality = 0;
    const char* face = nullptr; // null: the interface face
};

class CFontManager {
public:
    // Grows the table as needed and copies the definitions into start, start + 1, ...; answers the size.
    size_t Register(size_t start, const SFontDef* first, const SFontDef* last);
    // The font of an index, made on first request; null for an empty slot or an index past the table.
    const plat::Font* GetFont(size_t index);
    size_t Size() const { return m_entries.size(); }
    const SFontDef& Definition(size_t index) const { return m_entries.at(index).def; }

private:
    struct SFontCre {
        SFontDef def;
        std::unique_ptr<plat::Font> font;
    };
    std::vector<SFontCre> m_entries;
};

CFontManager& GetFontManager();
size_t RegisterFonts(size_t start, const SFontDef* first, const SFontDef* last);
const plat::Font* GetFontAt(size_t index);
// The font of an index, or the one default font when the slot is empty.
const plat::Font& GetFontOrDefault(size_t index);
bool CreateInterfaceFont(plat::Font& font, int32_t height, int32_t weight, bool italic, uint8_t quality,
                         const char* face);
// Registers slot 0 (empty) and the graphics library's fonts 1 to 4; called once at start-up.
void RegisterInterfaceFonts();

} // namespace PBUI
