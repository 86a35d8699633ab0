/*
 * Finds the product's clock file, lets the XML reader fill the request's lists and rewrites each
 * text in place as a duration for display. The file is looked up before any list is touched, which
 * is why a missing file leaves the caller's texts as they were.
 */
#include "kestrane/ksdata/clocks_file.h"

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/pttext/wording.h"

namespace {

// The data-folder kind of the game's data files.
constexpr int kGameDataFolder = 4;

} // namespace

// "5m" becomes " 5 minutes" and "90s" becomes " 1:30 minutes".
std::string ClockChoiceText(const std::string& stored) {
    // The leading number is right-aligned in two places, as the dialogs line the choices up.
    return FormatDuration(ParseDuration(stored), 2);
}

int LoadClocksFile(xmlx::TextListTable& request) {
    const std::string name = GetProductName() + " Clocks.xml";
    const std::string path = FindGameFile(kGameDataFolder, name, "CantFindData");
    if (path.empty())
        return 0;
    for (auto& [xpath, texts] : request)
        texts.clear();
    int count = 0;
    try {
        count = xmlx::ReadXmlTextLists(path, request);
    } catch (const xmlx::load_error& error) {
        // A read that fails partway may have filled some lists with stored texts not yet
        // converted, so they are emptied again.
        for (auto& [xpath, texts] : request)
            texts.clear();
        MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText(error.what()) << ' ' << name;
        return 0;
    }
    for (auto& [xpath, texts] : request)
        for (std::string& text : texts)
            text = ClockChoiceText(text);
    return count;
}
