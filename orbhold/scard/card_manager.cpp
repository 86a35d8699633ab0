/*
 * Keeps the card records in one map by id and answers lookups from it, with record 0 as the shared
 * fallback of the lookups that return a whole record by reference. Preparation fills the table
 * first and imports the texts afterwards. Freeing art after use is a program-wide flag; switching
 * it on also clears the art already held.
 */
#include "orbhold/scard/card_manager.h"

#include <utility>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/dib.h"
#include "pombrel/ptdata/program_identity.h"
#include "sdkx/constants.h"

CCardManager::CCardManager() {
    Reset();
}

CCardManager::~CCardManager() = default;

void CCardManager::ReleaseCardArt() {
    for (auto& [id, record] : m_table)
        record.pictures.art.reset();
}

void CCardManager::ReleaseCardPictures() {
    for (auto& [id, record] : m_table)
        record.pictures.Release();
    m_defaultBigCard.reset();
}

// Record 0 must be put back at once: the OrEmpty lookups call at(0), which throws when the key is
// missing.
void CCardManager::Reset() {
    m_table.clear();
    m_table.emplace(0, CCardData{});
    m_nameIndex.clear();
}

void CCardManager::SetCardDataStep(std::function<void(CCardManager&)> step) {
    m_cardDataStep = std::move(step);
}

int CCardManager::PrepareCardData() {
    if (m_cardDataStep)
        m_cardDataStep(*this);
    else
        LoadCardData();
    // The texts are imported even when the card data could not be loaded.
    return ImportCardTexts();
}

const std::string& CCardManager::GetCardDataPath() {
    // The flag, not an empty path, marks the lookup as done, so a failed search is not repeated on
    // each call.
    if (!m_pathLookedUp) {
        m_pathLookedUp = true;
        m_cardDataPath = FindGameFile(MV::kGDirCache, GetProductName() + ".ncd", "CantFindCardData", 3);
    }
    return m_cardDataPath;
}

void CCardManager::SetCardDataPath(std::string path) {
    m_cardDataPath = std::move(path);
    m_pathLookedUp = true;
}

// ---- lookups

CCardData* CCardManager::FindCardData(int id) {
    if (id == 0)
        return nullptr;
    auto it = m_table.find(id);
    return it == m_table.end() ? nullptr : &it->second;
}

CCardData* CCardManager::FindHelperData(const CCardData& record) {
    return FindCardData(record.helperId);
}

CCardData& CCardManager::GetCardDataOrEmpty(int id) {
    auto it = m_table.find(id);
    return it == m_table.end() ? m_table.at(0) : it->second;
}

CCardData& CCardManager::GetHelperDataOrEmpty(int id) {
    CCardData* record = FindCardData(id);
    CCardData* helper = record ? FindHelperData(*record) : nullptr;
    return helper ? *helper : m_table.at(0);
}

const CSpellCost& CCardManager::GetSpellCost(int id) const {
    auto it = m_table.find(id);
    return it == m_table.end() ? GetEmptySpellCost() : it->second.cost;
}

const CardDefn& CCardManager::GetCardDefn(int id) const {
    auto it = m_table.find(id);
    return it == m_table.end() ? GetEmptyCardDefn() : it->second.defn;
}

const std::string& CCardManager::GetCardName(int id) const {
    // Record 0 is writable through the OrEmpty lookups; answering here directly keeps the name of
    // id 0 empty even so.
    return id == 0 ? GetEmptyString() : GetCardDefn(id).name;
}

std::string CCardManager::DescribeCard(int id, int house) const {
    return GetCardDefn(id).Describe(house);
}

CCardData& CCardManager::GetOrAddCardData(int id) {
    // A missing id gets a default record whose definition id is not set to the key. SaveCardData
    // skips records with definition id 0, so a caller that wants the card saved must fill it in.
    return m_table[id];
}

CCardManager& GetCardManager() {
    static CCardManager manager;
    return manager;
}

namespace {

bool g_freeArtAfterUse = false;

} // namespace

void SetFreeArtAfterUse(bool on) {
    g_freeArtAfterUse = on;
    if (on)
        GetCardManager().ReleaseCardArt();
}

bool IsFreeArtAfterUse() {
    return g_freeArtAfterUse;
}

void ToggleFreeArtAfterUse() {
    SetFreeArtAfterUse(!g_freeArtAfterUse);
}
