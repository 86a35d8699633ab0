// The spell factory: every card class and every helper class registers a creator under its id, and spells
// are then made by id. Card ids run from 1 to 1096, helper ids from 4096 (the scenario helpers 8193 to
// 8199). The registries hold code, not game state: they are filled once by the registration functions
// (RegisterGameSpells calls them all) before the first game and are shared by every game of the process.
#pragma once

#include <initializer_list>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"

using SpellCreator = CSpell* (*)(CPlayer* owner);

inline constexpr int kLastCardId = 1096;

// Makes both registries; true when they did not exist yet.
bool InitSpellRegistries();
// The entry for the id becomes the creator (a later registration replaces an earlier one; the
// registration log keeps both, so that a test can find ids registered twice).
void RegisterSpellCreator(int id, SpellCreator create);
void RegisterHelperCreator(int id, SpellCreator create);

// Null for an unknown id.
CSpell* CreateSpellById(int id, CPlayer* owner);
CSpell* CreateHelperById(int id, CPlayer* owner);
// Ids above 1096 are helpers.
CSpell* CreateSpellOrHelper(int id, CPlayer* owner);
// Maps stored and older ids to current ones.
int NormaliseSpellId(int id);
CSpell* MakeHelper(int id, CPlayer* owner);
// A made spell does not count as a card unless it shows another card's name; a target type other than
// 0 replaces its own. An unknown id is reported ("CantMakeSpell") and gives null.
CSpell* MakeSpell(int id, CPlayer* owner, int targetType);
// What MakeSpell does to the spell it made.
CSpell* PrepareTargetType(CSpell* spell, int targetType);

// Every registration made so far, in order: (id, true for a helper).
struct SSpellRegistration {
    int id;
    bool helper;
};
const std::vector<SSpellRegistration>& GetSpellRegistrations();
std::vector<int> GetRegisteredSpellIds();
std::vector<int> GetRegisteredHelperIds();

// The cards (helpers left out) that the registration functions enter, in their order; the registries are
// left as they were.
std::vector<int> CardIdsRegisteredBy(std::initializer_list<void (*)()> registerFiles);

// Tests: the registries as they are now come back when the scope ends.
class SSpellRegistryScope {
public:
    SSpellRegistryScope();
    ~SSpellRegistryScope();
    SSpellRegistryScope(const SSpellRegistryScope&) = delete;
    SSpellRegistryScope& operator=(const SSpellRegistryScope&) = delete;

private:
    struct Saved;
    Saved* m_saved;
};
