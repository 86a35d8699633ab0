// The sphere Mind of the card set Cordane.
#include <new>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/aura_layers.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/cor_body_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/hand_hit_flavor_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/move_layers.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/spells/_support/town_mana_art_layers.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

constexpr int kWeaponMasterCardId = 581;

// The djinn of a town or keep argue its mana: its kind is chosen anew now and again when they go. Training
// two recruits there in one turn, or losing the structure, sends them away.
class SDjinniDebate final
    : public TWhileUntrained<
          TWhileOwned<TRechooseTownMana<ESpell<CSpell, kSpellTypeConjuration, kTargetStructure>>>> {
public:
    using TWhileUntrained::TWhileUntrained;
    KS_CARD_IDENTITY(559, "Djinni Debate")

    WalkAnswerName OnTrained(int count) override {
        return count >= 2 ? TWhileUntrained::OnTrained(count) : kWalkNoAnswer;
    }
};

// A gate on plain ground: a random monster of the creature list comes through, or the next one after it
// that can be summoned there.
class SItrokosGate final : public TCheckReq<TCheckTerrain<kTerrainPlains, 1>,
                                            THasSeed<ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>>,
                                            kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq::TCheckReq;
    KS_CARD_IDENTITY(557, "Itrokos Gate")

    void Activate() override {
        TCountedRef<CSpell> keep(this);
        CGameContext* game = Game();
        CSquare* square = GetSquare();
        if (!game || !square)
            return;
        for (CCardPoolWalker id(*game, GetCardPool(*game, kPoolCreatures, 0)); !id.AtEnd(); ++id) {
            CSpell* spell = CreateSpellById(id.Current(), GetController());
            if (!spell)
                continue;
            spell->SetSeed(GetSeed());
            if (CSpell* cast = CastSpellOnSquare(spell, square, nullptr, 0)) {
                cast->PlayCardSound();
                ShowSpellCard(cast, square);
                return;
            }
        }
    }
};

// The next card an opponent casts goes on top of the caster's deck, once.
class SMemorize final
    : public TOnePerPlayer<
          563, TExpires<TNoteSafeEnchant<
                   TCmpCaster<kMatchOpponent>,
                   TInsertsCard<1, 0, kDeckOwnHouse, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>>> {
public:
    using TOnePerPlayer::TOnePerPlayer;
    KS_CARD_IDENTITY(563, "Memorize")

    void OnNoted(CSpell* spell) override {
        InsertCard(spell->GetSpellId());
        const CPlayer* controller = GetController();
        const std::string text = SpellNameString(spell) + " has been added to the top of " +
                                 (controller ? controller->GetName() : std::string()) + "'s deck.";
        // Each client shows the line to its own player.
        SpellAnnounceString(this, text, 3, 20);
        Expire();
    }
};

// On the Rakshasa: drawn as its monster, alone in its group, out of structures, out of reach of group
// spells.
class HRakshasa final
    : public TCloneAs<
          HRakshasa,
          THelper<4225, 0,
                  TMonsterTileArt<TCardArt<TCantJoin<TCantEnterStructure<TSquander<
                      TCmpTT<kTargetGroup>, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>,
                      kWalkNeutral, kWalkRefuse>>>>>>> {
public:
    using TCloneAs::TCloneAs;
    std::string GetTileFolder() override { return "rakshasa"; }
};

// A trained Mind swordsman of twelve hit points, a weapon master under the computer's command.
class SRakshasa final
    : public TAddVeteran<kHouseMindBit, kClassSwordsman, HRakshasa::kId,
                         ESpell<CSpell, kSpellTypeManifestation, kTargetSquare>, SCreaturePromote> {
public:
    using TAddVeteran::TAddVeteran;
    KS_CARD_IDENTITY(558, "Rakshasa")

    void OnRecruitAdded(YDCreature* recruit) override {
        RemoveNationAbility(recruit);
        SetMinionBaseHp(recruit, 12);
        TAddVeteran::OnRecruitAdded(recruit);
        if (CSpell* master = CreateSpellById(kWeaponMasterCardId, GetController()))
            CastOnMinionWithoutCard(master, recruit, nullptr);
        if (CGroup* group = recruit->GetGroup())
            CastWithoutCard(CreateHelperById(HInstallBot::kId, GetController()), group, this);
    }
};

class SSaruliOverseer;

// On every minion of the Overseer's group: blows of Body recruits do nothing.
using HSaruliOverseer = THelper<
    4215, 0,
    TTellsMother<SSaruliOverseer, TAlterDamageZero<0, kHouseBodyBit, kClassAnyRecruit,
                                                   ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration,
                                                          kTargetRecruitGroup>>>>;

// For one combat recruits' melee blows do nothing to the minion, and its group is guarded.
class SSaruliOverseer final
    : public TGroupMother<
          HSaruliOverseer,
          TAlterDamageZero<1, kAllHousesMask, kClassAnyRecruit,
                           TWhileFighting<ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>>> {
public:
    using TGroupMother::TGroupMother;
    KS_CARD_IDENTITY(564, "Sar'uli Overseer")
};

// The opponent's hand is emptied.
class STanuzhadhiPloy final
    : public TDiscardHand<kChooseTargetOpponent, ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TDiscardHand::TDiscardHand;
    KS_CARD_IDENTITY(561, "Tan'u'zhadhi Ploy")
};

// Both players count one more mana of every kind.
class SXinShianAlcoves final
    : public TAddManaWho<TAllMana<1>, SPayBothPlayers, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using TAddManaWho::TAddManaWho;
    KS_CARD_IDENTITY(560, "Xin Shian Alcoves")
};

} // namespace

void RegisterCorMindSpells() {
    RegisterSpellCreator(SDjinniDebate::kId, CreateSpellOf<SDjinniDebate>);
    RegisterSpellCreator(SItrokosGate::kId, CreateSpellOf<SItrokosGate>);
    RegisterSpellCreator(SMemorize::kId, CreateSpellOf<SMemorize>);
    RegisterSpellCreator(SRakshasa::kId, CreateSpellOf<SRakshasa>);
    RegisterSpellCreator(SSaruliOverseer::kId, CreateSpellOf<SSaruliOverseer>);
    RegisterSpellCreator(STanuzhadhiPloy::kId, CreateSpellOf<STanuzhadhiPloy>);
    RegisterSpellCreator(SXinShianAlcoves::kId, CreateSpellOf<SXinShianAlcoves>);
    RegisterHelperCreator(HRakshasa::kId, CreateSpellOf<HRakshasa>);
}
