/*
 * Sets up swordsmen, archers and monsters as thin layers over YDCreature, which is told the type
 * number by constructor or by SetMinionType. Recruits get their helper spells in AddInnateSpells,
 * after the base class has added its own. A monster instead carries its own house, name, art id
 * and sprite id, and archives all but the name ahead of the base class's data.
 */
#include "kestrane/entities/minion_kinds.h"

#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "orbhold/selements/minions.h"

namespace {

// A helper the minion is born with, cast on it for its controller. A helper not registered yet (while
// the framework's helpers are not part of the build) is left out.
void GiveInnateHelper(YDCreature* minion, int helperId) {
    if (CSpell* helper = CreateHelperById(helperId, minion->GetController()))
        CastSpellOnMinion(helper, minion, nullptr, 0);
}

} // namespace

CWarrior::CWarrior() {
    SetMinionType(kMinionSwordsman);
}

CWarrior::CWarrior(CPlayer* owner, CGroup* group, const CritterStats& stats)
    : YDCreature(owner, group, kMinionSwordsman, stats) {}

void CWarrior::AddInnateSpells() {
    YDCreature::AddInnateSpells();
    GiveInnateHelper(this, kNationAbilityHelper);
}

CArcher::CArcher() {
    SetMinionType(kMinionArcher);
}

CArcher::CArcher(CPlayer* owner, CGroup* group, const CritterStats& stats)
    : YDCreature(owner, group, kMinionArcher, stats) {}

void CArcher::AddInnateSpells() {
    YDCreature::AddInnateSpells();
    GiveInnateHelper(this, kNationAbilityHelper);
    GiveInnateHelper(this, kBowHelper);
}

COtherCreature::COtherCreature() {
    SetMinionType(kMinionMonster);
}

COtherCreature::COtherCreature(CPlayer* owner, CGroup* group, const CritterStats& stats, int monsterHouse,
                               std::string name, int artId, int spriteId)
    : YDCreature(owner, group, kMinionMonster, stats), m_monsterHouse(monsterHouse), m_name(std::move(name)),
      m_artId(artId), m_spriteId(spriteId) {}

void COtherCreature::Serialize(plat::Archive& ar) {
    if (ar.IsStoring()) {
        // The reading branch takes these in the same order; changing one side alone would shift
        // every value behind it.
        ar.WriteInt32(m_spriteId);
        ar.WriteInt32(m_artId);
        ar.WriteInt32(m_monsterHouse);
    } else {
        m_spriteId = ar.ReadInt32();
        m_artId = ar.ReadInt32();
        m_monsterHouse = ar.ReadInt32();
        // Houses 0 to 12 pass, 0 being what the default constructor leaves; 13 or -1 throws before
        // the base class reads its part.
        if (m_monsterHouse < 0 || m_monsterHouse > 12)
            throw plat::ArchiveBadDataError("archive: a monster of house " + std::to_string(m_monsterHouse));
    }
    YDCreature::Serialize(ar);
}
