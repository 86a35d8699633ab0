// The settings INI file ("Orbhold.ini") as another program or the player may have left it: every key and
// value name the text mentions is looked up, then a write must round-trip through the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/core/settings.h"
#include "platform/core/text_lines.h"

namespace {

// Names the text offers: "[section]" lines and the part of other lines before '='.
void CollectNames(std::string_view text, std::vector<std::string>& sections,
                  std::vector<std::string>& names) {
    size_t start = 0;
    while (start < text.size() && sections.size() + names.size() < 64) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = plat::WithoutCr(text.substr(start, end - start));
        if (line.size() >= 2 && line.front() == '[') {
            const size_t close = line.find(']');
            sections.emplace_back(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
        } else if (size_t eq = line.find('='); eq != std::string_view::npos) {
            std::string_view name = line.substr(0, eq);
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                name = name.substr(1, name.size() - 2);
            names.emplace_back(name);
        }
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::filesystem::path folder = fuzz::TempDir() / "settings";
    std::filesystem::create_directories(folder);
    const std::string_view text = fuzz::AsText(data, size);
    fuzz::WriteTempFile("settings/Orbhold.ini", text);

    std::vector<std::string> sections{"", "Options", "Debug"};
    std::vector<std::string> names{"Value", ""};
    CollectNames(text, sections, names);

    plat::SettingsStore store(folder); // a fresh store: no parse cached from an earlier input
    for (const std::string& section : sections) {
        (void)store.KeyExists(section);
        for (const std::string& name : store.ValueNames(section)) {
            plat::SettingValue value;
            (void)store.QueryValue(section, name, value);
        }
        for (const std::string& name : names) {
            plat::SettingValue value;
            (void)store.QueryValue(section, name, value);
            (void)store.GetString(section, name, "");
        }
    }
    // A write into the file as found, read back.
    if (store.SetDword("Fuzz\\Probe", "Count", 7) && store.GetDword("Fuzz\\Probe", "Count", 0) != 7)
        fuzz::Fail();
    if (store.SetString("Options", "Text", "a=b\r\n[c]") &&
        store.GetString("Options", "Text", "") != "a=b\r\n[c]")
        fuzz::Fail();
    return 0;
}
