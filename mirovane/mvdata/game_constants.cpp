/*
 * Builds the card-set option mask, hands it to the ninja manager and asks that manager about
 * single bits; the power table feeds both the mask and its readable listing. The rest turns data
 * directories into paths and into sentries that change the current directory while they live. The
 * folder kinds must be set up first, including kinds 11 and 12 for maps and decks.
 */
#include "mirovane/mvdata/game_constants.h"

#include <iterator>

#include "mirovane/mvdata/game_dirs.h"
#include "platform/core/files.h"
#include "platform/core/machine.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/shared_text.h"
#include "pombrel/ptlog/logstream.h"

namespace {

const SPowerRow kPowerRows[] = {
    {"CardSets", "+B", 32},
};

} // namespace

const SPowerRow* PowerRowsBegin() {
    return std::begin(kPowerRows);
}
const SPowerRow* PowerRowsEnd() {
    return std::end(kPowerRows);
}

uint32_t PowerFromSetting(const std::string& settingName, const std::string& token, uint32_t bit) {
    return ConfigTextContains(settingName, token, bit);
}

uint32_t AnnounceLocalPowers() {
    uint32_t mask = kAllCardSetsMask;
    for (const SPowerRow& row : kPowerRows)
        mask |= PowerFromSetting(row.settingName, row.token, row.bit);
    GetNinjaManager()->SetOptions(mask);
    return mask;
}

void DescribeLocalPowers(std::vector<std::string>& lines, const std::pair<std::string, uint32_t>& owner) {
    std::vector<SConfigSwitch> rows;
    for (const SPowerRow& row : kPowerRows)
        rows.push_back(SConfigSwitch{row.settingName, row.token, row.bit});
    DescribePowers(lines, owner, rows.data(), rows.data() + rows.size());
}

bool IsPowerBitEnabled(int index) {
    // A 32-bit value can be shifted by 0 to 31 places, so other indexes are refused before the
    // shift. Index 5 asks for 1 << 5, which is 32.
    if (index < 0 || index > 31) {
        Log(kLogFailure) << "IsPowerBitEnabled(" << index << "): no such bit" << std::endl;
        return false;
    }
    return GetNinjaManager()->HasOptions(1u << index);
}

std::string GetForlaneProgramPath() {
    // Programs here carry no ".exe".
    return JoinDataPath(GetProgramFolder(), MakeProgramName("Forlane", ""));
}

bool FindTrainerScenario(std::string& fileName) {
    if (fileName.empty())
        return false;
    std::string path = FindGameFile(MV::kGDirMaps, fileName, "CantFindTrainerScenario", 3);
    if (path.empty())
        return false;
    // The caller's string changes only on success; after a miss it still holds the bare name.
    fileName = path;
    return true;
}

namespace Orbhold {

SDeckDirSentry::SDeckDirSentry(const std::string& playerName) {
    const std::string& decks = GetDataDir(MV::kGDirDecks, kDirBranch);
    // The name becomes both a registry value name and a path component, so it is checked before
    // either use.
    if (IsSafeFileNamePart(playerName)) {
        std::string section = "LastDeck";
        // Branch "dev" gets the section "LastDeck\dev", which keeps its remembered folders apart
        // from a standard installation's.
        if (!GetInstallBranch().empty())
            section += "\\" + GetInstallBranch();
        m_sentry = std::make_unique<PT::CRegDirSentry>(playerName, section, JoinDataPath(decks, playerName));
        return;
    }
    // A name that would leave the decks folder is not used in a path; the dialog opens in the decks folder.
    Log(kLogFailure) << "SDeckDirSentry: refused player name \"" << playerName << "\"" << std::endl;
    // Made before the directory change below, because it has to note the folder to return to.
    m_plain = std::make_unique<PT::CDirSentry>();
    m_folder = decks;
    if (!decks.empty() && !plat::SetCurrentDirectory(decks))
        Log(kLogFailure) << "SDeckDirSentry: can't change to " << decks << std::endl;
}

SDeckDirSentry::~SDeckDirSentry() = default;

// For a refused name m_folder is set even if changing to it failed, so the text may differ from
// the current directory.
const std::string& SDeckDirSentry::GetFolderText() const {
    return m_sentry ? m_sentry->GetFolderText() : m_folder;
}

SLogDirSentry::SLogDirSentry()
    : PT::CRegDirSentry("LastLog", "Debug", GetDataDir(MV::kGDirLogs, kDirBranch)) {}

} // namespace Orbhold
