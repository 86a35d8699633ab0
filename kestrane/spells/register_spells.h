// The one place where the spell factory and the archive learn every class of the game: each card file
// and each file of the framework's helpers has a registration function, and these call them all. The
// program calls them once at start-up, before the first game.
#pragma once

#include "kestrane/entities/monster_defs.h"
#include "kestrane/spells/_base/spell_factory.h"

// Every card and helper class of the game, by its id.
void RegisterGameSpells();
// Every class the game's archives store by name (spell lists, groups, minions).
void RegisterGameArchiveClasses();

// The game's own cards and helpers, and the monsters of its summoning cards, registered for the scope's
// lifetime; the registries and the monster table as they were come back when it ends. Make it before the
// world, whose world target asks for its helper at birth.
class SGameSpellsScope {
public:
    SGameSpellsScope();

private:
    SSpellRegistryScope m_registry;
    SMonsterTableScope m_monsters;
};
