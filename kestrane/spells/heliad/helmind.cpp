// The sphere Mind of the card set Heliad.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/services/minion_moves.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/abomination_layers.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/_support/card_chat_layers.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/cor_body_layers.h"
#include "kestrane/spells/_support/deal_damage_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_body_layers.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/hel_mind_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/occupant_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/_support/revhelper.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "kestrane/spells/_support/structure_layers.h"
#include "kestrane/spells/_support/town_mana_art_layers.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kBoardHopHelper = 4128;
constexpr int kTeleportationCard = 893;
constexpr int kNarhuhaCard = 891;
constexpr int kBowyerHelper = 4130;
constexpr int kMasterBowyerCard = 134;
constexpr int kKumatruArcherCard = 135;
constexpr int kMirroredArmorCard = 123;
constexpr int kSpellDamageKind = 12;
constexpr int kForesightDamage = 2;
constexpr int kAnnounceNeutralAudience = 2;
constexpr int kAnnounceUsual = 20;

// While it lasts, a monster group that a summoning puts on the board waits off the board as long as it has.
class SAwaiting final : public TFinite2<4, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(886, "Awaiting")

    void OnSummoning(CSquare* square) override {
        TFinite2::OnSummoning(square);
        CGroup* group = square ? square->GetGroup() : nullptr;
        if (!group || !MinionIsKind(group->GetFirstMinion(), kAllHousesMask, kClassMonster))
            return;
        TCountedRef<CSpell> keep(this);
        ShowSpellCard(this, square);
        CSpell* hop = CreateHelperById(kBoardHopHelper, GetController());
        if (!hop)
            return;
        hop->SetRemainingTurns(GetRemainingTurns());
        CastOnSquareWithoutCard(hop, square, this);
    }
};

// In every turn its structure trains recruits, a random summoning card goes on top of its owner's deck.
class SBestiary final
    : public TFinite2<6, TWhileUntrained<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(885, "Bestiary")

    // The draw is made on both clients; only the owner's client has the deck.
    WalkAnswerName OnTrained(int) override {
        CGameContext* game = Game();
        if (!game)
            return kWalkNoAnswer;
        const int card = PickCreatableCard(
            *game, GetCardPoolByTypes(*game, kTargetNone, kSpellTypeSummoning, kAllHousesMask));
        CSquare* square = GetSquare();
        CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
        if (card != 0 && structure)
            PutCardOnDeckTop(structure->GetOwner(), card, 0);
        return kWalkNoAnswer;
    }
};

using PChtaiGatherer = TGatherMinions<SGroupCanReplaceRecruit, SCanJoinMember>;

// The friendly recruit changes places with a minion of a recruit group that another player leads.
class SChtaiExchange final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TCheckReq<TCheckCanAdd<1>,
                    TApplyToSquares<kChooseController, kGatherBoard, kSqGroup | kSqNotOwn | kSqNoMonsterGroup,
                                    PChtaiGatherer,
                                    ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>>,
                    kWalkNeutral, kWalkRefuse>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(887, "Ch'tai Exchange")

    void OnApplied(PChtaiGatherer& gathered) override {
        TCountedRef<CSpell> keep(this);
        const SCandidateList& candidates = gathered.GetCandidates();
        if (candidates.minions.empty()) {
            SpellAnnounce(this, "No eligible recruits answered the Ch'tai's summons!",
                          kAnnounceNeutralAudience, kAnnounceUsual);
            return;
        }
        YDCreature* target = GetCreature();
        CGroup* group = target ? target->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr) || !CanRecruitJoinGroup(group) || !Game())
            return;
        YDCreature* candidate = candidates.PickRandom(*Game());
        CGroup* other = candidate ? candidate->GetGroup() : nullptr;
        if (!KS_CHECK(other != nullptr))
            return;
        ShowSpellCard(this, other->GetSquare());
        ExchangeMinions(target, candidate, this);
    }
};

// The caster learns what the opponent's structures make each turn. The opponent's client has those numbers:
// it builds the line and sends it over.
class SFarseeing final : public ESpell<CSpell, kSpellTypeManifestation, kTargetWorld> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(888, "Farseeing")

    void Activate() override {
        ESpell::Activate();
        IKSKernel* kernel = Kernel();
        if (!kernel || PlayerMatchesSide(kCardLineCasterLocal, GetController()))
            return;
        CPlayer* local = LocalPlayer(*kernel);
        if (!local)
            return;
        std::string text;
        for (ManaType kind = kManaOrder; kind <= kManaWorld; kind <<= 1) {
            text += std::to_string(local->GetManaIncome(kind)) + " " + GetManaName(kind);
            text += kind == kManaWorld ? "." : ", ";
        }
        SpellAnnounceString2(this, text, kCardLineToOpponent, kCardLineSendOnly);
    }

private:
    static constexpr int kCardLineCasterLocal = 1;
};

// A swordsman's flail: whoever it wounds loses its attacks in the next combat round.
class SFlailOfSarul final
    : public TCheckReq<TCheckMinionHouse<kAllHousesMask, kClassSwordsman>,
                       TWeaponArt<TAddOnDealDamage<
                           HCancelAttacks, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(889, "Flail of Sar'ul")
    std::string GetArtName() override { return "flail"; }
};

// Archers who see the battle coming: as it begins, each copy hurts one enemy minion drawn at random.
class SForesight final
    : public TCheckReq<
          TCheckMinionHouse<kAllHousesMask, kClassArcher>,
          TGetEnemy<ON_BEGIN_COMBAT, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(890, "Foresight")
    KS_CARD_CLONE(SForesight)

    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare*) override {
        TCountedRef<CSpell> keep(this);
        YDCreature* victim = RandomMinionOfGroup(enemy, kAllHousesMask, kClassAnyMinion, nullptr);
        if (!victim)
            return kWalkNeutral;
        if (TryBecomeActiveCopy())
            ShowSpellCard(this, nullptr);
        victim->Ding(GetCreature(), this, kForesightDamage, kSpellDamageKind);
        return kWalkNeutral;
    }
};

// On Narh'u'ha's archer: drawn as its card's monster, alone in its group, the one Narh'u'ha in play; a spell
// played at a minion and refused here sends its caster a random card of the same cost.
class HNarhuha final
    : public TCloneAs<
          HNarhuha,
          THelper<4325, 0,
                  TMonsterTileArt<TCardArt<TCantJoin<TSquander<
                      TCmpAnd<TCmpState<kSpellPlayed>, TCmpTT<kTargetMinion>>,
                      TOneInPlay<kNarhuhaCard, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>,
                      kWalkNeutral, kWalkRefuse>>>>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetTileFolder() override { return "narhuha"; }

    // The draw is made on both clients; only the caster's client has the deck.
    void OnSquandered(CSpell* refused) override {
        CGameContext* game = Game();
        if (!refused || !game)
            return;
        const int total = refused->GetCurrentCost().GetTotal();
        const int card = PickCreatableCard(*game, GetCardPool(*game, kPoolByManaTotal, total));
        if (card != 0)
            PutCardOnDeckTop(refused->GetController(), card, kDeckOwnHouse);
    }
};

// A neutral Mind archer of the bowyers, under the computer's command, on a free square of the board.
class SNarhuha final
    : public TAddVeteran<kHouseMindBit, kClassArcher, HNarhuha::kId,
                         ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>, SCreaturePromote> {
public:
    using TAddVeteran::TAddVeteran;
    KS_CARD_IDENTITY(kNarhuhaCard, "Narh'u'ha")

    int RecruitPlayerChoice() override { return kChooseNeutral; }
    void OnRecruitAdded(YDCreature* archer) override {
        TAddVeteran::OnRecruitAdded(archer);
        CPlayer* controller = GetController();
        CastOnMinionAsCard(CreateHelperById(kBowyerHelper, controller), archer, kMasterBowyerCard);
        CastOnMinion(CreateSpellById(kKumatruArcherCard, controller), archer, nullptr, 0);
        CastOnMinion(CreateSpellById(kMirroredArmorCard, controller), archer, nullptr, 0);
        if (CGroup* group = archer->GetGroup())
            CastWithoutCard(CreateHelperById(HInstallBot::kId, controller), group, this);
    }
};

// Every group on the square, now and whenever one enters or a turn starts, loses its minions' enchantments.
class SSealOfDjai final
    : public TFinite2<3, TDispelOccupant<ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>> {
public:
    using TFinite2::TFinite2;
    KS_CARD_IDENTITY(892, "Seal of Djai")
};

// For the next turn the caster's two house mana kinds change places.
class STransubstantiation final : public TBurstMana2<ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TBurstMana2::TBurstMana2;
    KS_CARD_IDENTITY(894, "Transubstantiation")

    void BurstMana(CSpellCost& income) override {
        const CPlayer* caster = GetController();
        if (!caster)
            return;
        const ManaPair& kinds = GetHouseManaPair(caster->GetHouse());
        const int first = income.GetCost(kinds.first);
        const int second = income.GetCost(kinds.second);
        income.AddCost(kinds.first, second - first);
        income.AddCost(kinds.second, first - second);
    }
};

class STeleportation;

// Teleportation's child on the world: the groups of its controller's fresh trainees at his other towns
// move to the Teleportation's structure when the movement phase starts.
class HTeleportation final
    : public TOnePerPlayer<
          kTeleportationCard,
          TTellsMother<STeleportation,
                       TApplyToTrainees<ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>> {
public:
    static constexpr int kId = 4327;
    explicit HTeleportation(CPlayer* owner) : TOnePerPlayer(owner) { SetHasCard(false); }
    int GetId() const override { return kId; }

    bool ApplyToGroup(CGroup* group, const std::vector<YDCreature*>&) override;
};

// Recruits trained at the owner's towns come to this structure; it ends when this structure trains or
// changes hands.
class STeleportation final
    : public TCheckReq<
          TCheckIsFriendly<1>,
          TOneChild<HTeleportation,
                    TWhileUntrained<TWhileOwned<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>>,
          kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(kTeleportationCard, "Teleportation")
};

bool HTeleportation::ApplyToGroup(CGroup* group, const std::vector<YDCreature*>&) {
    CSpell* mother = GetMother();
    CSquare* home = mother ? mother->GetSquare() : nullptr;
    if (!group || !home || group->GetController() != GetController())
        return true;
    CSquare* square = group->GetSquare();
    if (!square || square == home)
        return true;
    const CRecruitFactory* town = square->GetStructure();
    const CRecruitFactory* destination = home->GetStructure();
    if (!town || !destination || town->GetStructureKind() == kStructureKeep ||
        town->GetOwner() != destination->GetOwner())
        return true;
    TCountedRef<CSpell> keep(this);
    if (CGroup* there = home->GetGroup())
        HopSpellGroupInto(group, there, this);
    else
        HopSpellGroupAcross(group, home, this, 0);
    return true;
}

// The structure's owner gains, in the structure's mana, one more for every novice waiting there.
class SUsamUniversity final
    : public TCheckReq<TCheckStructure<1, 0>,
                       TWhileUntrained<TWhileOwned<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>,
                       kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(895, "Usam University")

    void AlterMana(CPlayer* player, int* amount, int kind) override {
        TCheckReq::AlterMana(player, amount, kind);
        CSquare* square = GetSquare();
        const CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
        if (!KS_CHECK(structure != nullptr) || !amount)
            return;
        if (player == structure->GetOwner() && kind == structure->GetManaKind())
            *amount += structure->GetNoviceCount();
    }
};

} // namespace

void RegisterHelMindSpells() {
    RegisterSpellCreator(SAwaiting::kId, CreateSpellOf<SAwaiting>);
    RegisterSpellCreator(SBestiary::kId, CreateSpellOf<SBestiary>);
    RegisterSpellCreator(SChtaiExchange::kId, CreateSpellOf<SChtaiExchange>);
    RegisterSpellCreator(SFarseeing::kId, CreateSpellOf<SFarseeing>);
    RegisterSpellCreator(SFlailOfSarul::kId, CreateSpellOf<SFlailOfSarul>);
    RegisterSpellCreator(SForesight::kId, CreateSpellOf<SForesight>);
    RegisterSpellCreator(SNarhuha::kId, CreateSpellOf<SNarhuha>);
    RegisterSpellCreator(SSealOfDjai::kId, CreateSpellOf<SSealOfDjai>);
    RegisterSpellCreator(STransubstantiation::kId, CreateSpellOf<STransubstantiation>);
    RegisterSpellCreator(STeleportation::kId, CreateSpellOf<STeleportation>);
    RegisterSpellCreator(SUsamUniversity::kId, CreateSpellOf<SUsamUniversity>);
    RegisterHelperCreator(HNarhuha::kId, CreateSpellOf<HNarhuha>);
}
