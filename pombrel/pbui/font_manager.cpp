/*
 * Keeps a growing table of font definitions and turns a definition into a font when its index is
 * first asked for. The free functions work on one shared manager, while a separate CFontManager
 * has its own table. Registration comes first; until then lookups find nothing and
 * GetFontOrDefault falls back to a default font.
 */
#include "pombrel/pbui/font_manager.h"

#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptlog/logstream.h"

namespace PBUI {

// The range is half-open. Slots skipped by start stay empty: one definition at 26 in a table of 5
// makes it 27 long.
size_t CFontManager::Register(size_t start, const SFontDef* first, const SFontDef* last) {
    const size_t n = static_cast<size_t>(last - first);
    if (m_entries.size() < start + n)
        m_entries.resize(start + n);
    // Overwriting a slot destroys the font made for it, so pointers from GetFont to that slot
    // become invalid. Growing the table alone leaves them valid, because each font is held by
    // pointer.
    for (size_t k = 0; k < n; ++k)
        m_entries[start + k] = SFontCre{first[k], nullptr};
    return m_entries.size();
}

const plat::Font* CFontManager::GetFont(size_t index) {
    if (index >= m_entries.size()) {
        Log(kLogSystem) << "CFontManager::GetFont(): no font " << index << std::endl;
        return nullptr;
    }
    SFontCre& e = m_entries[index];
    if (e.def.id == 0)
        return nullptr;
    if (!e.font) {
        e.font = std::make_unique<plat::Font>();
        CreateInterfaceFont(*e.font, e.def.height, e.def.weight, e.def.italic, e.def.quality, e.def.face);
    }
    return e.font.get();
}

CFontManager& GetFontManager() {
    static CFontManager manager;
    return manager;
}

size_t RegisterFonts(size_t start, const SFontDef* first, const SFontDef* last) {
    return GetFontManager().Register(start, first, last);
}

const plat::Font* GetFontAt(size_t index) {
    return GetFontManager().GetFont(index);
}

const plat::Font& GetFontOrDefault(size_t index) {
    if (const plat::Font* f = GetFontAt(index))
        return *f;
    // Made once, so every missing index yields the same object and the reference stays valid.
    static const plat::Font fallback = [] {
        plat::Font f;
        f.CreateFontIndirect(plat::DefaultLogFont());
        return f;
    }();
    return fallback;
}

bool CreateInterfaceFont(plat::Font& font, int32_t height, int32_t weight, bool italic, uint8_t quality,
                         const char* face) {
    plat::LogFont lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfQuality = quality;
    // The interface face in force when the font is first asked for.
    lf.lfFaceName = face ? face : GetFontName();
    return font.CreateFontIndirect(lf);
}

void RegisterInterfaceFonts() {
    static const SFontDef empty[] = {SFontDef{}};
    static const SFontDef fonts[] = {
        {1, -15, 400, false, 0, nullptr},
        {2, -18, 400, false, 0, nullptr},
        {3, -24, 400, false, 0, nullptr},
        {4, -14, 700, false, 0, nullptr},
    };
    // With the empty slot at 0, each font's index equals its id.
    RegisterFonts(0, std::begin(empty), std::end(empty));
    RegisterFonts(1, std::begin(fonts), std::end(fonts));
}

} // namespace PBUI
