/*
 * Casts helper spells on minions or groups, dispels spells, tallies mana by house and draws random
 * numbers for the spell layers. The functions keep no state of their own between calls. Where a
 * lookup through spell, square and group breaks off, the result is false or an empty list.
 * CastOnMinion and CastOnMinionShown choose between one minion and its group, and the shown
 * variants reveal the card before the cast.
 */
#include "kestrane/entities/square.h"
#include "kestrane/spells/_support/dispel_layers.h"

int DispelSpellsOn(CSpellTarget* target, const CSpell* spared, int weight, int targetMask) {
    if (!target)
        return 0;
    return DispelMatching(target, SExceptSpell(spared, targetMask), SDispel(weight));
}

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/enemy_layers.h"

// An infectious spell is cast on the minion's whole group instead of on the minion alone. A null
// minion is passed on as a null group.
CSpell* SCastsHelper::CastOnMinion(CSpell* spell, YDCreature* minion, CSpell* source) {
    if (spell && spell->IsInfectious())
        return CastSpellOnGroup(spell, minion ? minion->GetGroup() : nullptr, source, 0);
    return CastSpellOnMinion(spell, minion, source, 0);
}

CSpell* SCastsHelper::CastOnGroup(CSpell* spell, CGroup* group, CSpell* source) {
    return CastSpellOnGroup(spell, group, source, 0);
}

CSpell* SCastsHelper::CastOnMinionShown(CSpell* spell, YDCreature* minion, CSpell* source) {
    if (spell && spell->IsInfectious())
        return ShowAndCastOnGroup(spell, minion ? minion->GetGroup() : nullptr, source);
    return ShowAndCastOnMinion(spell, minion, source);
}

CSpell* SCastsHelper::ShowAndCastOnMinion(CSpell* spell, YDCreature* minion, CSpell* source) {
    if (!spell)
        return nullptr;
    // Holds a reference across the card display and the cast, so the spell is not freed between
    // the two.
    TCountedRef<CSpell> keep(spell);
    spell->SetSquare(GroupOfMinionSquare(minion));
    spell->CopyIdentityFrom(source);
    ShowSpellCard(spell, nullptr);
    return CastSpellOnMinion(spell, minion, source, 0);
}

CSpell* SCastsHelper::ShowAndCastOnGroup(CSpell* spell, CGroup* group, CSpell* source) {
    if (!spell)
        return nullptr;
    TCountedRef<CSpell> keep(spell);
    // Square and identity are set before ShowSpellCard, which is given no square of its own here.
    spell->SetSquare(group ? group->GetSquare() : nullptr);
    spell->CopyIdentityFrom(source);
    ShowSpellCard(spell, nullptr);
    return CastSpellOnGroup(spell, group, source, 0);
}

#include "kestrane/spells/_support/art_layers.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/sui/common/art_paths.h"

CDIB* LoadNationExtraArt(const std::string& name, const char* suffix) {
    if (name.empty())
        return GetUIImage(212);
    // A picture missing from the art tree is logged: the minion shows without it.
    return GetArtImage(MakeNationExtraArtPath(name, suffix), kReportLog);
}

#include "kestrane/entities/player.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "orbhold/selements/houses.h"

int HouseManaMask(int house) {
    return GetHouseManaMask(house);
}

bool AddManaIfHouse(int& value, int kind, const CSpell* spell, int amount, int houseBit,
                    int (*houseToManaMask)(int)) {
    if (!spell)
        return false;
    // The house comes from the first source there is: the houseBit argument, then the spell's
    // creature, then its player. A creature without a house ends the search, and the player is not
    // asked.
    int bit = houseBit;
    if (bit == 0) {
        if (const YDCreature* minion = spell->GetCreature())
            bit = minion->GetHouse();
        else if (const CPlayer* player = GetTargetControllerOrOwn(spell))
            bit = HouseToMaskNoCheck(player->GetHouse());
    }
    if (bit == 0 || (kind & houseToManaMask(MaskToHouse(bit))) == 0)
        return false;
    // An amount of 0 stands for the spell's quantity: with value 2, amount 0 and quantity 3 it
    // becomes 5, while amount 1 makes it 3.
    value += amount != 0 ? amount : spell->GetQuantity();
    return true;
}

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/spell_factory.h"

int HousePrimaryManaMask(int house) {
    return GetHouseManaPair(house).first;
}

// Collects the living minions into a list of their own, so a caller can move them without walking
// a chain that changes underneath.
std::vector<YDCreature*> OccupantMinions(const CSpell* spell) {
    std::vector<YDCreature*> minions;
    CSquare* square = spell ? spell->GetSquare() : nullptr;
    CGroup* group = square ? square->GetGroup() : nullptr;
    for (YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext())
        if (m->IsAlive())
            minions.push_back(m);
    return minions;
}

bool SPayOwnerOfOccupant::operator()(const CSpell* spell, const CPlayer* player) const {
    CSquare* square = spell ? spell->GetSquare() : nullptr;
    CGroup* group = square ? square->GetGroup() : nullptr;
    return group && player && group->GetController() == player;
}

bool DeathCountsForChoice(int choice, const CSpell* spell, YDCreature* dead) {
    return spell && dead && PlayerMatchesChoice(choice, spell->GetController(), dead->GetController());
}

void CastCopyForOpponent(CSpell* spell) {
    CPlayer* opponent = spell ? GetOpponent(spell->GetController()) : nullptr;
    // Made afresh from the spell's id with the opponent as owner, not cloned from the original's
    // present state.
    CSpell* copy = opponent ? CreateSpellOrHelper(spell->GetSpellId(), opponent) : nullptr;
    if (!copy)
        return;
    ClearHasCard(copy);
    CastSpell(copy, nullptr, 0);
}

#include "kestrane/facades/random_facade.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_support/life_layers.h"

int DrawFromGame(const CSpell* spell, int n) {
    CGameContext* game = spell ? spell->Game() : nullptr;
    // Nothing is drawn for n below 1, so the 0 returned then looks the same as a drawn 0.
    if (!KS_CHECK(game != nullptr) || n < 1)
        return 0;
    return RandomIndex(*game, n);
}
