/*
 * Creates groups, recruits and summon spells, and answers whether a monster may join a group.
 * CreateRecruitInGroup takes game and controller from the group, so a group must exist before its
 * recruits. Broken preconditions go through KS_CHECK and give null, while a full or missing group
 * in CreateRecruitInGroupIfRoom is an ordinary case and just gives null.
 */
#include "kestrane/facades/create_facade.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"

CGroup* CreateGroup(CPlayer* player, CSquare* square) {
    if (!KS_CHECK(player != nullptr && square != nullptr))
        return nullptr;
    auto* group = new CGroup(player, square);
    // The constructor is given the square, but the square's side of the link is made here.
    square->AddGroup(group);
    return group;
}

YDCreature* CreateRecruitInGroup(CGroup* group, CSquare* square, int houseBit, int classCode, int extra) {
    if (!KS_CHECK(group != nullptr && group->Game() != nullptr))
        return nullptr;
    // The shift turns the class code into the recruit type: 0x2000 becomes 2.
    return CreateRecruit(*group->Game(), group->GetController(), square, classCode >> 12, houseBit, group,
                         extra);
}

YDCreature* CreateRecruitInGroupIfRoom(CGroup* group, int houseBit, int classCode) {
    if (!group || !group->HasRoom())
        return nullptr;
    return CreateRecruitInGroup(group, group->GetSquare(), houseBit, classCode, -1);
}

bool RemoveNationAbility(CSpellTarget* target) {
    CSpell* ability = target ? target->FindSpell(kNationAbilityHelper) : nullptr;
    if (!ability)
        return false;
    ability->Dispel();
    return true;
}

bool GroupAcceptsMonster(const CGroup* group, const CPlayer* player, int monsterId) {
    if (!group)
        return true;
    YDCreature* first = group->GetFirstMinion();
    // An empty group has no first minion to compare with, so it accepts no monster.
    if (group->GetController() != player || !first || !first->IsMonster())
        return false;
    return first->GetArt() == monsterId && group->HasRoom();
}

std::pair<CSpell*, CSpell*> MakeSummonSpell(CSpell* spell, int spellId, int helperId) {
    if (!KS_CHECK(spell != nullptr))
        return {nullptr, nullptr};
    // A helper id wins even when a spell id is given too.
    if (helperId != 0)
        return {CreateHelperById(helperId, spell->GetController()), spell};
    return {CreateSpellById(spellId, spell->GetController()), nullptr};
}
