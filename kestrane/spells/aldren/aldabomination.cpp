// The sphere Abomination of the card set Aldren.
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/bot_layers.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/expiry_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/pave_layers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/spells/aldren/aldren.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"
#include "yd/ydnode/ydnode.h"

namespace {

// Asks for a group of two while the card is in hand or just played, so a lone minion is turned
// down; once in play the size no longer counts. The enemy layer calls OnEnemyFound at the start of
// a combat, and not when the enemy group has nobody alive: then the card stays on its minion.
class SAccursedMinion final
    : public TCheckState<3, TCheckAtLeastN<2, 1>,
                         TGetEnemy<27, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>,
                         kWalkNeutral, kWalkRefuse> {
public:
    using TCheckState::TCheckState;
    // The number is what the registration at the end reads as kId, and the name is a lookup key as
    // well, so neither can change alone.
    KS_CARD_IDENTITY(114, "Accursed Minion")

    // Takes everyone with it: its own mates and the whole enemy group.
    WalkAnswerName OnEnemyFound(CGroup* own, CGroup* enemy, CSquare*) override {
        // The dispel may drop the last reference to this spell, yet both kicks below still pass it
        // as their source.
        TCountedRef<CSpell> keep(this);
        // Read before the dispel, so the kicks do not depend on what the spell still holds
        // afterwards.
        YDCreature* minion = GetCreature();
        DispelSpell(this, nullptr);
        // The last argument is the minion to spare. With three recruits against two enemies the
        // bearer alone is left standing; the enemy call passes null and spares nobody.
        own->KickAll(minion, this, 3, minion);
        enemy->KickAll(minion, this, 3, nullptr);
        return kWalkNeutral;
    }
};

// Mana for the player who sacrificed, until the movement phase of the next turn.
using HAltarMana = THelper<4274, 0,
                           TNextTurnOnly<TAddMana<THouseMana<0, kHouseAbominationBit>,
                                                  ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>>>>;

// The trainee layer collects recruits as they are created on the square and hands them to
// ApplyToGroup when the movement phase is about to start; monsters are not collected. The altar
// outlives a sacrifice and goes when a group enters the square.
class SAltarOfBlood final
    : public TApplyToTrainees<
          TUntilEntered<TExpires<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>> {
public:
    using TApplyToTrainees::TApplyToTrainees;
    KS_CARD_IDENTITY(12, "Altar of Blood")

    bool ApplyToGroup(CGroup*, const std::vector<YDCreature*>& recruits) override {
        // Needs a list that is not empty. The first recruit's controller gets the mana for the
        // whole list.
        CPlayer* player = recruits.front()->GetController();
        for (YDCreature* recruit : recruits)
            recruit->Kick(nullptr, this, 4);
        // If the allocation fails the mana is left out, but the recruits have already been kicked
        // and the altar carries on.
        if (auto* mana = new (std::nothrow) HAltarMana(player)) {
            mana->SetGame(Game());
            // Two for each recruit: three recruits give 6, which lifts a pool of 1 to 7. Set
            // before the cast, so the amount is there when the mana takes effect.
            mana->SetQuantity(2 * static_cast<int>(recruits.size()));
            CastSpell(mana, this, 0);
        }
        if (!SpellPlayerMatchesChoice(1, this))
            Expire();
        return true;
    }
};

// Landing on a minion, it removes the minion alterations already there but leaves the copy of a
// group spell. Afterwards it refuses minion spells, and the refusal carries this card's name.
class SArcaneStigma final
    : public TWrack<kTargetMinion, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TWrack::TWrack;
    KS_CARD_IDENTITY(160, "Arcane Stigma")
};

// Counting starts when the card lands, so earlier alterations add nothing. A later alteration
// gives one armour point, a conjuration none, and a group alteration counts through the copy it
// lays on the minion. The bonus is added to the value being asked for, so it follows the count.
class SBeastsEmbrace final
    : public TCountVisible<kSpellTypeAlteration,
                           ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TCountVisible::TCountVisible;
    KS_CARD_IDENTITY(11, "Beast's Embrace")
    void AlterOwnArmorPoints(int* value) override { *value += GetCount(); }
};

// The 4140 here must stay equal to the id of HBogHorror below, which is also registered at the
// end; the summoned monster receives that helper.
class SBogHorror final
    : public TAddOneSpell<
          TMakeSpell<4140, kOwnTargetType>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(80, "Bog Horror")
    static constexpr MonsterDefn kMonster = {
        kHouseAbomination,
        kMonsterGroupGuards,
        {.m_melee = 2, .m_maxHitPoints = 18, .m_armor = 1, .m_attacks = 1, .m_level = 1},
        {.m_spare = 2,
         .m_moveRange = 1,
         .m_preyKinds = 3,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 5,
         .m_huntRange = 5,
         .m_huntStyle = 0}};
};

// Casts spell 176, shown as a card, on the enemy's first minion at the start of each combat.
using HBogHorror =
    THelper<4140, 0,
            TCastOnBeginCombat<SIsTrue, SCastAlways, TVisible<TMakeGroupSpell<176, kOwnTargetType>, 1>,
                               ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;

// The victim is the most wounded mate, and the earlier one on a tie: with losses of 1, 3 and 3 the
// third minion of the group goes first and the fourth after the next combat. A minion alone eats
// nobody and plays no sound.
class SCannibalism final
    : public TDines<SOtherMostDamaged, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TDines::TDines;
    KS_CARD_IDENTITY(117, "Cannibalism")
    int DinesSound() override { return kSoundAbominationEats; }
    void Activate() override { Dine(0); }
    // Unlike the meal on casting, this one passes 2; the card is shown when it happens.
    void OnEndCombat() override { Dine(2); }
};

// The requirement turns away an archer and accepts a swordsman. The bonus starts at zero, so
// casting changes nothing; two kills then add 2 to melee and leave missile damage as it was.
class SDemonsTongue final
    : public TAlterVary<
          1, TAlterRoot<TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                                  TWeaponArt<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                                  kWalkNeutral, kWalkRefuse>>> {
public:
    using TAlterVary::TAlterVary;
    KS_CARD_IDENTITY(171, "Demon's Tongue")
    std::string GetArtName() override { return "demon"; }
    void OnKill(YDCreature*, YDCreature*) override { Vary(1); }
};

// With a production of 3, a town or colony drops to 0 while a keep still makes 3.
class SFalseProphet final
    : public TCancelStructureMana<12, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TCancelStructureMana::TCancelStructureMana;
    KS_CARD_IDENTITY(172, "False Prophet")
};

// Built like the Bog Horror, but the added spell 371 is aimed at the group, and its creator is not
// registered below.
class SMalochHorror final
    : public TAddOneSpell<
          TMakeSpell<371, kTargetGroup>,
          TCreateMonsterGroup<1, 1, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>> {
public:
    using TAddOneSpell::TAddOneSpell;
    KS_CARD_IDENTITY(325, "Maloch Horror")
    static constexpr MonsterDefn kMonster = {
        kHouseAbomination,
        kMonsterGroupRoams,
        {.m_melee = 4, .m_maxHitPoints = 15, .m_armor = 1, .m_attacks = 1, .m_level = 2},
        {.m_spare = -1,
         .m_moveRange = 1,
         .m_preyKinds = 1,
         .m_hostility = 1,
         .m_largestPrey = 8,
         .m_priorityRule = 3,
         .m_huntRange = 8,
         .m_huntStyle = 3}};
};

// Flags 2 or 3 turn a damage of 6 into 2; flags 1 or 6 leave it at 6, so having the 2 bit set is
// not enough. Damage without an attacker is untouched too.
class SMarkOfUlanoth final
    : public TAlterDamageTaken<2, -4, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TAlterDamageTaken::TAlterDamageTaken;
    KS_CARD_IDENTITY(124, "Mark of Ulanoth")
};

// Activate clears the novices already in training once; the layers then cancel those added during
// the four turns and postpone the training periods. Training works again after the fourth turn
// start.
class SPestilence final
    : public TFinite2<
          4,
          TCancelNovice<TAlterNovicePeriod<SPostpone, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(352, "Pestilence")

    // Every structure of red, blue and the neutral player loses its novices in training.
    void Activate() override {
        IKSKernel* kernel = Kernel();
        // A null kernel ends the loop before the first pass, and a missing player simply yields an
        // empty list below.
        for (int index = 0; kernel && index < 3; ++index) {
            CPlayer* player = kernel->GetPlayer(index);
            for (YDNode<CSquare>* n = player ? player->GetStructureSquares() : nullptr; n; n = n->GetNext())
                if (CRecruitFactory* structure = n->GetValue() ? n->GetValue()->GetStructure() : nullptr)
                    structure->ClearNovices();
        }
    }
};

// The caster's for five turns or until its next combat ends; meanwhile it joins no one, enters no structure
// and takes no spell of the caster.
class SPossession final
    : public TFinite2<
          5, TCheckReq<TCheckInStructure<0, 1>,
                       TChangeOwner<
                           3, TCantJoin<TCantEnterStructure<TSquander<
                                  TCmpCaster<kMatchSame>,
                                  TExpireAfterCombat<TExpires<ESpell<
                                      CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetRecruitGroup>>>,
                                  kWalkNeutral, kWalkRefuse>>>>,
                       kWalkNeutral, kWalkRefuse>> {
public:
    using TFinite2::TFinite2;
    // A group cast puts a copy on each minion, each with its own five turns. When combat ends, the
    // copies go from the whole group and control returns to the former owner.
    KS_CARD_IDENTITY(155, "Possession")
    KS_CARD_CLONE(SPossession)
};

// Judges each minion by itself: a card enchantment saves it, a helper does not. Of four recruits,
// one with a card and one with a helper, just the one with the card lives.
class SRainOfBlood final
    : public TIterGroup<SDiesNaked, ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetGroup>> {
public:
    using TIterGroup::TIterGroup;
    KS_CARD_IDENTITY(104, "Rain of Blood")
    KS_CARD_CLONE(SRainOfBlood)
};

// A square that is already swamp keeps its existing helper and that helper's controller, so
// casting here does not take over another player's swamp. A group on the square stays.
class SSwampland final
    : public THasHelper<HSwamp::kId,
                        TPave<-100, kTerrainSwamp, ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>> {
public:
    using THasHelper::THasHelper;
    KS_CARD_IDENTITY(84, "Swamp Land")
};

// Both conditions must hold for the attacker: a recruit, and without enchantment. Damage from an
// enchanted recruit, a monster or no attacker goes through.
class SUnholyAura final
    : public TTakeNoDamageIf<TIsAnd<TMinionHouse<kAllHousesMask, kClassAnyRecruit>, TIsEnchanted<0>>,
                             ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TTakeNoDamageIf::TTakeNoDamageIf;
    KS_CARD_IDENTITY(707, "Unholy Aura")
};

} // namespace

// Ties ids to creators, so it must run before these cards are made by id. A new card class needs
// its own line here; HAltarMana has none because the altar constructs it directly.
void RegisterAldAbominationSpells() {
    RegisterSpellCreator(SAccursedMinion::kId, CreateSpellOf<SAccursedMinion>);
    RegisterSpellCreator(SAltarOfBlood::kId, CreateSpellOf<SAltarOfBlood>);
    RegisterSpellCreator(SArcaneStigma::kId, CreateSpellOf<SArcaneStigma>);
    RegisterSpellCreator(SBeastsEmbrace::kId, CreateSpellOf<SBeastsEmbrace>);
    RegisterSummoningCard<SBogHorror>();
    RegisterSpellCreator(SCannibalism::kId, CreateSpellOf<SCannibalism>);
    RegisterSpellCreator(SDemonsTongue::kId, CreateSpellOf<SDemonsTongue>);
    RegisterSpellCreator(SFalseProphet::kId, CreateSpellOf<SFalseProphet>);
    RegisterSummoningCard<SMalochHorror>();
    RegisterSpellCreator(SMarkOfUlanoth::kId, CreateSpellOf<SMarkOfUlanoth>);
    RegisterSpellCreator(SPestilence::kId, CreateSpellOf<SPestilence>);
    RegisterSpellCreator(SPossession::kId, CreateSpellOf<SPossession>);
    RegisterSpellCreator(SRainOfBlood::kId, CreateSpellOf<SRainOfBlood>);
    RegisterSpellCreator(SSwampland::kId, CreateSpellOf<SSwampland>);
    RegisterSpellCreator(SUnholyAura::kId, CreateSpellOf<SUnholyAura>);
    // Goes through the helper registration, not the card one, so that the Bog Horror can have its
    // helper made from the bare id.
    RegisterHelperCreator(HBogHorror::kId, CreateSpellOf<HBogHorror>);
}
