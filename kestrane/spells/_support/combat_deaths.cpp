/*
 * Walks from a spell to its minion and group, to visit the copies of the spell on the other
 * minions or to tell whether a battle is on. Null links on the way are tolerated.
 */
#include "kestrane/spells/_support/combat_deaths.h"

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"

void ForEachOtherGroupCopy(CSpell* spell, const std::function<void(CSpell*)>& visit) {
    YDCreature* own = spell ? spell->GetCreature() : nullptr;
    CGroup* group = own ? own->GetGroup() : nullptr;
    // A null spell ends here too, so the code below can rely on both the spell and its group.
    if (!KS_CHECK(group != nullptr))
        return;
    // Collected first: a visit may change the group.
    std::vector<TCountedRef<CSpell>> copies;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        if (m != own)
            if (CSpell* copy = m->FindSpell(spell->GetId()))
                copies.emplace_back(copy);
    // The counted references keep a copy alive for its own visit even if an earlier visit dispels
    // it.
    for (const TCountedRef<CSpell>& copy : copies)
        visit(copy.Get());
}

bool SpellMinionInBattle(const CSpell* spell) {
    const CGameContext* game = spell ? spell->Game() : nullptr;
    // Asked before the minion, so a spell bound to no minion can still answer true during a
    // battle.
    if (IKSKernel* kernel = game ? game->Kernel() : nullptr; kernel && kernel->GetBattle())
        return true;
    const YDCreature* minion = spell ? spell->GetCreature() : nullptr;
    const CGroup* group = minion ? minion->GetGroup() : nullptr;
    return group && group->GetEnemy();
}
