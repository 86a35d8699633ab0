/*
 * Creates spells from their ids through two registries of creator functions, one for spells and
 * one for helpers. Registration fills a registry and a common log; the Create functions look an id
 * up and call its creator, and the Make functions add id conversion or error reporting and target
 * setup. All of it works on one shared object that is built on first use and that a scope object
 * can save and restore.
 */
#include "kestrane/spells/_base/spell_factory.h"

#include <map>
#include <memory>

#include "kestrane/spells/_base/spell.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/loop/presenter.h"

namespace {

struct Registries {
    std::map<int, SpellCreator> spells;
    std::map<int, SpellCreator> helpers;
    std::vector<SSpellRegistration> log;
};

// A static inside the function, so the pointer exists by the time of the first call, even when
// that call comes from another file's static initialiser.
std::unique_ptr<Registries>& TheRegistries() {
    static std::unique_ptr<Registries> registries;
    return registries;
}

Registries& Get() {
    InitSpellRegistries();
    return *TheRegistries();
}

CSpell* CreateFrom(const std::map<int, SpellCreator>& registry, int id, CPlayer* owner) {
    const auto it = registry.find(id);
    return it == registry.end() ? nullptr : it->second(owner);
}

} // namespace

bool InitSpellRegistries() {
    if (TheRegistries())
        return false;
    TheRegistries() = std::make_unique<Registries>();
    return true;
}

void RegisterSpellCreator(int id, SpellCreator create) {
    Registries& r = Get();
    // A repeated id replaces the earlier creator, while the log keeps an entry for both
    // registrations.
    r.spells[id] = create;
    r.log.push_back({id, false});
}

void RegisterHelperCreator(int id, SpellCreator create) {
    Registries& r = Get();
    r.helpers[id] = create;
    r.log.push_back({id, true});
}

CSpell* CreateSpellById(int id, CPlayer* owner) {
    return CreateFrom(Get().spells, id, owner);
}

CSpell* CreateHelperById(int id, CPlayer* owner) {
    return CreateFrom(Get().helpers, id, owner);
}

CSpell* CreateSpellOrHelper(int id, CPlayer* owner) {
    return id > kLastCardId ? CreateHelperById(id, owner) : CreateSpellById(id, owner);
}

// The higher range is tested first because its ids also exceed 2000000001. The switch sees the
// converted id: 2000000139 becomes 138 + 4096 = 4234 and then 4235.
int NormaliseSpellId(int id) {
    if (id > 2000500001)
        id = id - 2000500001 + 4096;
    else if (id > 2000000001)
        id = id - 2000000001 + 4096;
    switch (id) {
    case 666:
        return 8198;
    case 667:
        return 8193;
    case 668:
        return 8194;
    case 669:
        return 8195;
    case 670:
        return 8196;
    case 671:
        return 8197;
    case 672:
        return 8199;
    case 4234:
        return 4235;
    default:
        return id;
    }
}

CSpell* MakeHelper(int id, CPlayer* owner) {
    return CreateHelperById(NormaliseSpellId(id), owner);
}

// Looks the id up as given, without the conversion MakeHelper does. An unknown id is reported and
// gives null.
CSpell* MakeSpell(int id, CPlayer* owner, int targetType) {
    CSpell* spell = CreateSpellOrHelper(id, owner);
    if (!spell) {
        MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CantMakeSpell") << ' ' << id << '!';
        return nullptr;
    }
    return PrepareTargetType(spell, targetType);
}

CSpell* PrepareTargetType(CSpell* spell, int targetType) {
    if (!spell)
        return nullptr;
    if (!spell->HasNameId())
        spell->SetHasCard(false);
    // Zero keeps the target type the spell already has.
    if (targetType != 0)
        spell->SetTargetType(targetType);
    return spell;
}

const std::vector<SSpellRegistration>& GetSpellRegistrations() {
    return Get().log;
}

std::vector<int> GetRegisteredSpellIds() {
    std::vector<int> ids;
    for (const auto& [id, create] : Get().spells)
        ids.push_back(id);
    return ids;
}

std::vector<int> GetRegisteredHelperIds() {
    std::vector<int> ids;
    for (const auto& [id, create] : Get().helpers)
        ids.push_back(id);
    return ids;
}

struct SSpellRegistryScope::Saved {
    Registries registries;
};

SSpellRegistryScope::SSpellRegistryScope() : m_saved(new Saved{Get()}) {}

SSpellRegistryScope::~SSpellRegistryScope() {
    // Drops whatever was registered during the scope, in both maps and the log.
    Get() = std::move(m_saved->registries);
    delete m_saved;
}

std::vector<int> CardIdsRegisteredBy(std::initializer_list<void (*)()> registerFiles) {
    SSpellRegistryScope registry;
    const size_t before = GetSpellRegistrations().size();
    for (void (*registerFile)() : registerFiles)
        registerFile();
    std::vector<int> cards;
    // Reads the log and not the map, so an id that was already registered is still found. With 10
    // entries before and 3 added, one of them a helper, two ids are returned.
    const auto& log = GetSpellRegistrations();
    for (size_t i = before; i < log.size(); ++i)
        if (!log[i].helper)
            cards.push_back(log[i].id);
    return cards;
}
