/*
 * Renews a minion by healing it, optionally changing its house, optionally stripping chosen card
 * spells, then healing it once more and redrawing its tile. The minion is tested for death after
 * the house change and after the dispel, and a death ends the run there with a spoken line and
 * false.
 */
#include "kestrane/spells/_support/rejuvenate.h"

#include <string>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_interface/kernel_faces.h"

namespace {

bool DiedOnTheWay(YDCreature* minion, CSpell* spell, const std::string& name, const char* step) {
    if (!minion->IsDead())
        return false;
    SpellAnnounceString(spell, name + step, 2, 20);
    return true;
}

} // namespace

int DispelMatchingSpells(YDCreature* minion, int targetMask, CSpell* exceptSpell, int weight) {
    // Nothing shares a bit with an empty mask (the filter itself would read 0 as "any").
    if (!minion || targetMask == 0)
        return 0;
    return DispelMatching(minion, SExceptSpell(exceptSpell, targetMask), SDispel(weight));
}

bool Rejuvenate(YDCreature* minion, int dispelMask, int newHouse, CSpell* spell) {
    if (!KS_CHECK(minion != nullptr))
        return false;
    TCountedRef<CSpell> keep(spell); // the dispel may reach the renewing spell's own list
    // Read before the steps begin, so a death message can use the name the minion had on arrival.
    const std::string name = MinionNameText(minion);
    if (newHouse != 0) {
        // Healing comes before the change as well as after it, so old wounds do not weigh on this
        // step.
        HealMinion(minion, -1);
        SetMinionHouse(minion, newHouse);
        if (DiedOnTheWay(minion, spell, name, " died during nation-change!"))
            return false;
    }
    if (dispelMask != 0) {
        HealMinion(minion, -1);
        DispelMatchingSpells(minion, dispelMask, nullptr, 1);
        if (DiedOnTheWay(minion, spell, name, " died during dispel!"))
            return false;
    }
    HealMinion(minion, -1);
    if (IKSUI* ui = minion->UI())
        ui->RefreshMinionTile(minion, 1, 0);
    return true;
}
