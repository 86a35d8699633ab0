/*
 * Reads names and remaining turns from the spells attached to a target, and changes a minion's
 * base hit points or a group's owner. The spell lookups walk the target's nodes in order and stop
 * at the first that decides the answer. The two changing functions report what they did, as the
 * wounds kept or as whether the group changed hands.
 */
#include "kestrane/facades/name_texts.h"

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/player.h"
#include "kestrane/extensions/minion_attacks.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"

std::string SpellNameString(const CSpell* spell) {
    return spell ? spell->GetName() : std::string();
}

std::string SpellNameOfKind(const CSpellTarget* target, int spellType, int targetType) {
    for (const CSpellNode* n = target ? target->GetFirstSpellNode(false) : nullptr; n;
         n = n->GetNext(true, false))
        if (const CSpell* s = n->GetSpell();
            s && s->IsForced() && s->GetSpellType() == spellType && s->GetTargetType() == targetType)
            if (std::string name = s->GetName(); !name.empty())
                return name;
    return {};
}

std::string FirstHeroName(const CSpellTarget* target) {
    for (const CSpellNode* n = target ? target->GetFirstSpellNode(false) : nullptr; n;
         n = n->GetNext(true, false))
        if (const char* hero = n->GetSpell() ? n->GetSpell()->GetHeroName() : nullptr)
            return hero;
    return {};
}

int RemainingTurnsOf(const CSpellTarget* target) {
    for (const CSpellNode* n = target ? target->GetFirstSpellNode(false) : nullptr; n;
         n = n->GetNext(true, false)) {
        const CSpell* s = n->GetSpell();
        if (!s || s->GetId() == kNationAbilityHelper)
            continue;
        // The first spell that is not the nation ability decides the result, even when that result
        // is 0; later spells are not consulted.
        return s->IsForced() && !s->IsInfectious() && s->GetSpellType() == 4 ? s->GetRemainingTurns() : 0;
    }
    return 0;
}

bool IsSpriteCopyKind(int id) {
    return id == 565;
}

int SetMinionBaseHp(YDCreature* minion, int hitPoints) {
    if (!minion)
        return 0;
    // Wounds must be read before the maximum changes. With a maximum of 9 and 6 hit points there
    // are 3 wounds, so a new base of 12 leaves 9 hit points.
    const int wounds = minion->GetWounds();
    minion->BaseStats().m_maxHitPoints = hitPoints;
    minion->SetHitPoints(minion->GetMaxHitPoints() - wounds);
    return wounds;
}

bool TransferMinionOwnership(YDCreature* minion, CGroup* group, CPlayer* player) {
    if (!KS_CHECK((minion == nullptr) != (group == nullptr)))
        return false;
    if (group) {
        minion = group->GetFirstMinion();
    } else {
        group = minion->GetGroup();
        if (!KS_CHECK(group != nullptr))
            return false;
    }
    if (GroupHasNoOwner(group))
        return false;
    if (!group->IsBot())
        group->ReuseMoveDelta();
    // When a group was passed in, minion is by now its first one, so the default comes from that
    // minion's controller.
    if (!player)
        player = minion ? minion->GetController() : nullptr;
    if (!player || player->OwnsGroup(group))
        return false;
    GiveGroupToPlayer(group, player);
    return true;
}

std::string AttackSummaryText(YDCreature* minion) {
    if (!minion)
        return {};
    return SAttackProfile::FromMinion(minion).SummaryText(minion->GetArmor());
}
