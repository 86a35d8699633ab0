// The odd-numbered cards: four of them only add music or a message to the game, one adds mana.
#include <new>
#include <string>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/game_music.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/town_mana_art_layers.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/spell_types.h"

namespace {

// Who hears the Jester: both players; shown on this client, and sent to the other one.
constexpr int kJesterAudience = 2;
constexpr int kShownHere = 4;
constexpr int kSentToOpponent = 8;

// Every structure of its controller makes five more of each mana kind.
class SBetaMana final : public TAddMana<TAllMana<5>, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    explicit SBetaMana(CPlayer* owner) : TAddMana(owner) { SetMirageProof(true); }
    KS_CARD_IDENTITY(666, "Beta Mana")
};

// Music through a presenter that can repeat it; once through one that cannot.
void PlayMusic(const CSpellTarget* context, int sound, bool looping) {
    IKSUI* ui = context ? context->UI() : nullptr;
    if (auto* music = dynamic_cast<IGameMusic*>(ui))
        music->PlayGameMusic(sound, looping);
    else if (ui)
        ui->PlayGameSound(sound);
}
void StopMusic(const CSpellTarget* context, int sound) {
    if (auto* music = dynamic_cast<IGameMusic*>(context ? context->UI() : nullptr))
        music->StopGameMusic(sound);
}

// Bagpipes while the group fights: on and on for the opponent's group, once for the local player's. The
// group's first piper plays for all of them.
class SElvenPiper final : public ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(672, "Elven Piper")
    KS_CARD_CLONE(SElvenPiper)

    WalkAnswerName OnBeginCombat() override {
        if (TryBecomeActiveCopy()) {
            YDCreature* minion = GetCreature();
            PlayMusic(this, kSoundMusicBagpipes, minion && !IsLocalPlayer(minion->GetController()));
        }
        return kWalkNeutral;
    }
    void OnEndCombat() override {
        if (TryBecomeActiveCopy())
            StopMusic(this, kSoundMusicBagpipes);
    }
    // The last piper of a fighting group takes the music with it.
    void Deactivate() override {
        YDCreature* minion = GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (group && group->GetEnemy() && !GroupHasSpellIdExcept(group, kId, minion))
            StopMusic(this, kSoundMusicBagpipes);
    }
};

// An organ tune each time the minion kills.
class SOrganGrinder final : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(600, "Organ Grinder")
    void OnKill(YDCreature*, YDCreature*) override { PlayGameSound(this, kSoundMusicOrgan); }
};

// A drum roll when the group wins a battle.
class SWarDrums final : public ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetRecruitGroup> {
public:
    using ESpell::ESpell;
    KS_CARD_IDENTITY(928, "War Drums")
    KS_CARD_CLONE(SWarDrums)
    void OnWinBattle() override {
        if (TryBecomeActiveCopy())
            PlayGameSound(this, kSoundMusicDrumroll);
    }
};

// Each turn the jester names a card that is not on top of its structure's owner's deck. The card is drawn
// on both clients, so that their generators stay in step; only the owner's client, which alone knows the
// deck, speaks, and it sends the words to the other client.
class SJesterAtCourt final
    : public TOnePerPlayer<1083, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TOnePerPlayer::TOnePerPlayer;
    KS_CARD_IDENTITY(1083, "Jester at Court")

    void OnCommencePhase() override {
        CGameContext* game = Game();
        if (!game)
            return;
        CCardPoolWalker cycle(*game, GetCardPool(*game, kPoolOriginals, 0));
        CPlayer* player = GetTargetController(this);
        IKSKernel* kernel = game->Kernel();
        if (!player || !kernel || !IsLocalPlayer(player))
            return;
        const int top = TopDeckCard(*kernel);
        if (top != 0 && cycle.Current() == top)
            cycle.Advance();
        const std::string text =
            player->GetName() + "'s top card isn't " + GetCardManager().GetCardName(cycle.Current()) + "!";
        SpellAnnounceString(this, text, kJesterAudience, kShownHere);
        SpellAnnounceString2(this, text, kJesterAudience, kSentToOpponent);
    }
};

} // namespace

void RegisterNipsSpells() {
    RegisterSpellCreator(SBetaMana::kId, CreateSpellOf<SBetaMana>);
    RegisterSpellCreator(SElvenPiper::kId, CreateSpellOf<SElvenPiper>);
    RegisterSpellCreator(SOrganGrinder::kId, CreateSpellOf<SOrganGrinder>);
    RegisterSpellCreator(SWarDrums::kId, CreateSpellOf<SWarDrums>);
    RegisterSpellCreator(SJesterAtCourt::kId, CreateSpellOf<SJesterAtCourt>);
}
