/*
 * Builds the small game world of a test and clears up the program-wide card manager after it. Both
 * ways of defining cards set m_definedCards, and the destructor resets the manager only when that
 * flag is set. A world that defined no cards leaves the manager alone.
 */
#include "kestrane/testing/test_world.h"

#include <fstream>
#include <memory>

#include "orbhold/scard/card_manager.h"
#include "platform/core/archive.h"
#include "platform/core/file_testing.h"

// The returned value only serves to initialise the settings member, which is declared first and so
// runs this before the kernel is built.
bool STestWorldParts::UsePrivateSettings() {
    orbtest::SuiteDirWithPrivateSettings();
    return true;
}

CTestWorld::CTestWorld(bool localIsRed) : CWorldBuilder(kernel) {
    // The fixture writer stores its structures by class name.
    plat::ClassRegistry::Register<CManaStructure>(CManaStructure::kClassName, 1);
    CreateWorld(localIsRed);
}

CTestWorld::~CTestWorld() {
    if (m_definedCards)
        GetCardManager().Reset();
}

void CTestWorld::DefineCard(int id, const std::string& name, int equivalentId) {
    CCardData& data = GetCardManager().GetOrAddCardData(id);
    data.defn.id = id;
    data.defn.name = name;
    data.defn.equivalentId = equivalentId;
    m_definedCards = true;
}

bool CTestWorld::LoadCardSetData(std::string* error) {
    const std::string folder = ORB_HOME_CACHE_DIR;
    CCardManager& cards = GetCardManager();
    // Set before anything is read, so cards from a load that fails halfway are still cleared by
    // the destructor.
    m_definedCards = true;
    std::ifstream in(folder + "/Orbhold.ncd", std::ios::binary);
    if (!in || !cards.ReadCardData(in, error))
        return false;
    cards.SetCostsRequestFactory(
        [folder] { return std::make_unique<CCachedCostsRequest>(folder + "/Orbhold.nsc"); });
    const bool costs = cards.LoadSpellCosts(std::string(), std::string(), 0);
    cards.SetCostsRequestFactory({});
    if (!costs && error)
        *error = "the spell costs of " + folder + " cannot be read";
    return costs;
}
