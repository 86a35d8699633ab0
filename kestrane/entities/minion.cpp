/*
 * Runs a minion's life: its stats, its place in the group's linked list, damage and death,
 * training, spells, its tile on screen and its archive record. Most stats are read by raising an
 * event over a base value, so a getter can answer differently from the stored member. Damage goes
 * from Ding through TakeDamage_, which only reports a fatal blow; Kick then lets the minion be
 * saved or passes it to Dies and Bury. Hit points, armour left and the life state are shared by
 * all these steps, and event handlers may change them in between.
 */
#include "kestrane/entities/minion.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/entities/terrain_rules.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/minions.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kTrainedHelper = 4106;

YDCreature* AsMinion(CSpellTarget* target) {
    // The static_cast checks nothing itself, so it relies on IsCreature being true for YDCreature
    // objects only.
    return target && target->IsCreature() ? static_cast<YDCreature*>(target) : nullptr;
}

// Of what a minion died, after its name: its terrain's way of killing, the spell, the minion that killed
// it, or its wounds.
std::string DeathCause(CSpellTarget* killer, CSpell* spell) {
    // The spell outranks the killer: when both are given, the text names the spell or its terrain
    // and the killer is left out.
    if (spell) {
        if (const STerrainRules* rules = FindTerrainRules(spell->GetTerrain()); rules && *rules->death)
            return rules->death;
        const std::string name = spell->GetName();
        return "died of " + (name.empty() ? std::string("a spell") : name);
    }
    // Reads the stored controller because GetController raises ALTER_OWNER, and this text must be
    // found without an event.
    if (YDCreature* by = AsMinion(killer))
        return "was killed by " + WhoseText(by->GetStoredController(), false) + " " + MinionShownName(by);
    return "died of its wounds";
}

} // namespace

// Minions are numbered from their game's counter (two games in one process number alike).
YDCreature::YDCreature() : TInstanceIndex(NoIndex{}) {
    m_stats = CritterStats{};
}

YDCreature::YDCreature(CPlayer* owner, CGroup* group, int minionType, const CritterStats& stats)
    : TInstanceIndex(NoIndex{}), m_owner(owner), m_controller(owner), m_group(group),
      m_minionType(minionType), m_stats(stats), m_hitPoints(stats.m_maxHitPoints),
      m_armorLeft(stats.m_armor) {
    // Without an owner there is no game to ask, so the minion keeps no number.
    if (owner) {
        SetGame(&owner->Game());
        // Calls the base directly: the number was just taken from the game's counter, so the
        // counter need not be raised as YDCreature::SetIndex does.
        TInstanceIndex::SetIndex(owner->Game().NextMinionNumber());
    }
}

YDCreature::~YDCreature() {
    // No event is raised while the minion goes: the trace names the stored controller.
    if (const CGameContext* game = Game(); game && game->Traces().logMinion && m_owner && m_controller)
        Log(kLogInfo) << "d~" << m_controller->GetName() << ": " << Text_() << std::endl;
    // Spells must be off the minion before it is deleted; both lists are expected to be empty
    // here.
    KS_CHECK(GetFirstSpellNode(false) == nullptr && GetFirstPotentNode() == nullptr);
    Unpublish();
    // The rest of the list goes with it, one minion after the other.
    YDCreature* next = m_next;
    m_next = nullptr;
    // Each minion is cut from its neighbours before it is deleted, so its own destructor finds no
    // m_next. The list is thus freed by this loop and not by one destructor calling the next, and
    // no minion is deleted twice.
    while (next) {
        YDCreature* after = next->m_next;
        next->m_next = nullptr;
        next->m_previous = nullptr;
        delete next;
        next = after;
    }
}

void YDCreature::SetIndex(int index) {
    TInstanceIndex::SetIndex(index);
    if (CGameContext* game = Game())
        game->RaiseMinionNumber(index);
}

// Answers who controls the minion now, which may differ from m_controller: the stored player's
// index goes through ALTER_OWNER and the result is turned back into a player. A stored player the
// kernel doesn't know counts as index 2, the neutral one. Without a kernel the stored player is
// the answer.
CPlayer* YDCreature::GetController() {
    IKSKernel* kernel = Kernel();
    if (!kernel)
        return m_controller;
    int index = kernel->GetPlayerIndex(m_controller);
    if (index < 0)
        index = 2;
    RaiseEventWithMinionValue(ALTER_OWNER, this, &index);
    return kernel->GetPlayer(index);
}

void YDCreature::SetController(CPlayer* player) {
    // The comparison is with the controller in effect, not the stored one. If red is stored and an
    // effect makes it blue, setting blue stores nothing, so red is still the one beneath the
    // effect.
    if (player != GetController())
        m_controller = player;
}

// Call it on the first minion of a list, since position 0 gives the newcomer no predecessor and
// makes it the group's first. In a list A, B, C, position 1 gives A, new, B, C, and a position
// past the end, such as 9, appends after C. The newcomer's m_group is not set here.
void YDCreature::InsertAt(YDCreature* minion, int position) {
    if (!KS_CHECK(minion != nullptr))
        return;
    if (position == 0) {
        if (m_group)
            m_group->SetFirstMinion(minion);
        minion->m_previous = nullptr;
        minion->m_next = this;
        m_previous = minion;
        return;
    }
    YDCreature* current = this;
    for (int index = 0;; ++index) {
        if (index == position) {
            YDCreature* before = current->m_previous;
            if (before)
                before->m_next = minion;
            minion->m_previous = before;
            minion->m_next = current;
            current->m_previous = minion;
            return;
        }
        if (!current->m_next) {
            current->m_next = minion;
            minion->m_previous = current;
            minion->m_next = nullptr;
            return;
        }
        current = current->m_next;
    }
}

int YDCreature::GetPositionInGroup() const {
    if (!KS_CHECK(m_group != nullptr))
        return -1;
    return m_group->IndexOf(this);
}

// Handlers change a local copy, so the base stat stays as it was and an effect lasts only while
// something answers the event. The getters limit the result afterwards: a melee of 2 lowered by 3
// comes back as -1 and is reported as 0.
int YDCreature::AlteredStat_(int event, int base) {
    int value = base;
    RaiseEventWithValue(event, &value);
    return value;
}

int YDCreature::GetMeleeDamage() {
    return std::max(0, AlteredStat_(ALTER_MELEE_WEAPON_DAMAGE, m_stats.m_melee));
}

int YDCreature::GetMissileDamage() {
    return std::max(0, AlteredStat_(ALTER_MISSILE_WEAPON_DAMAGE, m_stats.m_missile));
}

int YDCreature::GetMaxHitPoints() {
    return std::max(0, AlteredStat_(ALTER_MAX_HP, m_stats.m_maxHitPoints));
}

// This is the full armour the minion is entitled to; what is left of it this turn is m_armorLeft,
// which damage uses up and BeginTurn refills.
int YDCreature::GetArmor() {
    return std::max(0, AlteredStat_(ALTER_ARMOR_POINTS, m_stats.m_armor));
}

int YDCreature::GetAttacks() {
    return std::max(0, AlteredStat_(ALTER_ATTACKS_PER_TURN, m_stats.m_attacks));
}

int YDCreature::GetLevel() {
    return std::clamp(AlteredStat_(ALTER_LEVEL, m_stats.m_level), 0, 5);
}

int YDCreature::GetMinionType() {
    return AlteredStat_(ALTER_TYPE, m_minionType);
}

int YDCreature::GetArt() {
    return AlteredStat_(ALTER_RECRUIT_INSPECTION_CARD_ID, GetBaseArt());
}

// The value starts at 0, so the answer is false unless a handler sets it. IsVisibleTo works the
// other way, starting from visible.
bool YDCreature::QueryFlag(int walk) {
    int value = 0;
    RaiseEventWithValue(WalkKindToEvent(walk), &value);
    return value != 0;
}

bool YDCreature::IsVisibleTo(CPlayer* player) {
    int visible = 1;
    RaiseEventWithPlayerValue(ALTER_VISIBILITY, player, &visible);
    return visible != 0;
}

bool YDCreature::HasCreatureCard() const {
    for (const CSpellNode* n = GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (const CSpell* s = n->GetSpell();
            s && s->HasCard() && (s->GetSpellType() == 3 || s->GetSpellType() == 4))
            return true;
    return false;
}

bool YDCreature::HasMissileAttack() const {
    for (const CSpellNode* n = GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (const auto* s = dynamic_cast<const YDCreatureSpell*>(n->GetSpell()); s && s->GivesMissileAttack())
            return true;
    return false;
}

int YDCreature::GetWeaponFlavor(int round) {
    int flavor = HasMissileAttack() ? kWeaponMissile : kWeaponHand;
    // Round 0 stands for the game's current combat round; without a game it stays 0. Only round 1
    // adds 16 to the flavor.
    if (round == 0)
        if (const CGameContext* game = Game())
            round = game->CombatRound();
    if (round == 1)
        flavor += 16;
    RaiseEventWithValue(ALTER_WEAPON_FLAVOR, &flavor);
    return flavor;
}

// Cuts the stored hit points down for good when they exceed the maximum. With 5 points and a
// maximum fallen to 3, the minion is left with 3, and still has 3 if the maximum returns to 5.
std::pair<int, int> YDCreature::GetHitPointRange() {
    const int maximum = GetMaxHitPoints();
    if (m_hitPoints > maximum)
        m_hitPoints = maximum;
    return {maximum, m_hitPoints};
}

// Gives the same figures as GetHitPointRange but leaves m_hitPoints alone, so drawing a health bar
// can't change the game.
std::pair<int, int> YDCreature::PeekHitPointRange() {
    const int maximum = GetMaxHitPoints();
    return {maximum, std::min(m_hitPoints, maximum)};
}

int YDCreature::GetWounds() {
    const auto [maximum, current] = GetHitPointRange();
    return maximum - current;
}

int YDCreature::GetHealthBand(int* fill) {
    const auto [maximum, current] = PeekHitPointRange();
    // A maximum of 0 gives an empty bar and avoids a division by zero.
    const int height = maximum > 0 ? current * kHealthBarHeight / maximum : 0;
    if (fill)
        *fill = height;
    // A height of 40 or more is band 0, 25 to 39 is band 1 and anything lower is band 2.
    return height >= 40 ? 0 : height < 25 ? 2 : 1;
}

std::string YDCreature::Text_() const {
    std::ostringstream os;
    Print(os);
    return os.str();
}

std::string YDCreature::BlameText_(CSpellTarget* killer, CSpell* spell) const {
    std::string text;
    if (killer)
        text += " :blame " + TargetText(killer);
    if (spell)
        text += " :spell " + SpellLogName(spell);
    return text;
}

// Answers 5 when the minion is dead at the end, including when it was dead already, and 2 when it
// is off the board and nothing was done. Any other answer comes from the ON_DYING handler that
// saved it.
int YDCreature::Kick(CSpellTarget* killer, CSpell* spell, int cause) {
    if (IsDead()) {
        Log(kLogInfo) << Text_() << " kicked when already dead, nop" << BlameText_(killer, spell)
                      << std::endl;
        return 5;
    }
    if (!MinionGroupIsOnSquare(this)) {
        Log(kLogInfo) << Text_() << " kicked while off the board, mu" << BlameText_(killer, spell)
                      << std::endl;
        return 2;
    }
    if (const CGameContext* game = Game(); game && game->IsCreatingRecruit())
        cause = kKillRemove;
    if (cause & (kKillPreventable | kKillAnnounced)) {
        // The minion is marked dying before the event, so handlers see it in that state. Survival
        // needs both an answer below 5 and hit points above 0: a handler that answers 1 but leaves
        // 0 hit points does not save it, and Dies follows.
        SetDying();
        const int answer = RaiseEvent(ON_DYING);
        if (answer < 5 && GetHitPoints() > 0) {
            Revive(killer, spell);
            return answer;
        }
    }
    Dies(killer, spell, cause);
    return 5;
}

void YDCreature::Ding(CSpellTarget* killer, CSpell* spell, int amount, int flags) {
    if (IsDead()) {
        Log(kLogInfo) << Text_() << " dinged for " << amount << " when already dead, nop"
                      << BlameText_(killer, spell) << std::endl;
        return;
    }
    if (!MinionGroupIsOnSquare(this)) {
        Log(kLogInfo) << Text_() << " dinged for " << amount << " when off the board, nop"
                      << BlameText_(killer, spell) << std::endl;
        return;
    }
    // No attacker is passed even if the killer is a minion, so ON_HIT_BY_ENEMY is not raised and
    // no attack sound is played. TakeDamage_ only marks the minion as dying; Kick has to follow to
    // finish the death.
    if (TakeDamage_(nullptr, std::max(0, amount), flags).first == kBlowKilled)
        Kick(killer, spell, kKillInCombat);
}

void YDCreature::DieIfNoHitPoints() {
    if (GetHitPoints() <= 0)
        Kick(nullptr, nullptr, kKillInCombat);
}

void YDCreature::Revive(CSpellTarget* killer, CSpell* spell) {
    Log(kLogInfo) << Text_() << " lives!" << BlameText_(killer, spell) << std::endl;
    SetAlive();
    if (IKSUI* ui = UI())
        ui->RefreshMinionTile(this, 1, 0);
}

void YDCreature::Dies(CSpellTarget* killer, CSpell* spell, int cause) {
    Log(kLogInfo) << Text_() << " dies" << BlameText_(killer, spell) << std::endl;
    // Outside a battle (whose pane shows its dead) the message log tells the player who lost a minion of
    // what it died: a death, or a terrain that takes minions from the game. A minion taken away otherwise
    // (changed into another, set aside by a spell, the game's own bookkeeping) did not die. The words are
    // found without raising an event, so that a death runs the same with a screen as without.
    std::string said;
    const CGameContext* game = Game();
    IKSKernel* kernel = game ? game->Kernel() : nullptr;
    if (kernel && game->UI() && !kernel->GetBattle() && !game->IsCreatingRecruit() && m_controller &&
        m_controller == kernel->GetLocalPlayer() &&
        ((cause & (kKillPreventable | kKillAnnounced)) || (spell && spell->GetTerrain() >= 0)))
        said = "Your " + MinionShownName(this) + " " + DeathCause(killer, spell) + ".";
    // Marked dead before the events below, so that a handler which kicks or dings this minion
    // again is turned away by the IsDead tests.
    SetDead();
    Unpublish();
    YDCreature* killerMinion = AsMinion(killer);
    // ON_DIES is raised only for a death that could be prevented or is announced;
    // ON_REMOVE_MINION_FROM_GAME follows for every cause. A killer that is not a minion is passed
    // to both as null.
    if (cause & (kKillPreventable | kKillAnnounced))
        RaiseEventWithMinion(ON_DIES, killerMinion);
    RaiseEventWithMinion(ON_REMOVE_MINION_FROM_GAME, killerMinion);
    Bury();
    // The text was built while the minion was still in its group, and is shown only after the
    // burial is complete.
    if (IKSUI* ui = said.empty() ? nullptr : UI())
        ui->TellPlayer(said);
}

void YDCreature::Bury() {
    // Set again because Uncreate comes here without passing through Dies.
    SetDead();
    DeactivateAllSpells();
    // The group is kept in a local variable because it is still needed after the minion has been
    // removed from it, to drop the group if that was its last one.
    if (CGroup* group = m_group) {
        group->RemoveMinion(this);
        RemoveGroupIfEmpty(group);
    }
    // The controller is asked after the spells are deactivated, so their state at this point helps
    // decide whose dead minions this one joins.
    CPlayer* controller = GetController();
    if (!KS_CHECK(controller != nullptr))
        return;
    controller->AddDeadMinion(this);
}

void YDCreature::Uncreate() {
    // An infectious spell is taken back only when the minion has no neighbour in its list; while
    // others remain, it is left out of the take-back.
    auto takesBack = [this](const CSpell* s) {
        const bool alone = !m_next && !m_previous;
        return s->HasCard() && (!s->IsInfectious() || alone);
    };
    // Each take-back leaves the list; a spell the kernel keeps on it is taken off here, so the walk ends.
    for (int guard = GetFirstPotentNode() ? GetFirstPotentNode()->Count() + 1 : 0; guard > 0; --guard) {
        CSpell* found = nullptr;
        for (CSpellNode* n = GetFirstPotentNode(); n && !found; n = n->GetNext(true, false))
            if (n->GetSpell() && takesBack(n->GetSpell()))
                found = n->GetSpell();
        if (!found)
            break;
        // Holds a reference so that the spell still exists for the FindNode test after the kernel
        // has taken it back.
        TCountedRef<CSpell> keep(found);
        if (IKSKernel* kernel = Kernel())
            kernel->Cards().UncastPotent(found);
        if (GetFirstPotentNode() && GetFirstPotentNode()->FindNode(found))
            CSpellTarget::RemoveSpell(found);
    }
    ClearPotents();
    // Must come before Bury, which takes the minion out of the group and may remove the group
    // through which the square is found.
    if (m_group && GroupIsOnSquare(m_group)) {
        m_group->GetSquare()->RaiseEventWithMinion(ON_UNCREATE_RECRUIT, this);
        if (IKSUI* ui = UI())
            ui->RefreshGroupPane(m_group);
    }
    Bury();
}

// Answers the kind of blow and the damage counted. With 2 armour left, 3 hit points and a blow of
// 6 that no handler changes, armour takes 2, the remaining 4 is cut to the 3 hit points there are,
// and the result is a killing blow of 3. A blow stopped wholly by armour answers 0.
std::pair<int, int> YDCreature::TakeDamage_(YDCreature* attacker, int amount, int flags) {
    SAssayLogSentry assay(Game(), "YDCreature::TakeDamage_");
    if (!KS_CHECK(amount >= 0))
        amount = 0;
    RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, this, attacker, &amount, flags);
    amount = std::max(0, amount);
    if (attacker)
        RaiseEventWithMinion(ON_HIT_BY_ENEMY, attacker);
    // Flag 8 makes the blow bypass armour. Otherwise armour is used up as it absorbs, so a second
    // blow in the same turn meets less of it.
    if ((flags & 8) == 0) {
        const int absorbed = std::min(amount, m_armorLeft);
        amount -= absorbed;
        m_armorLeft -= absorbed;
        if (amount == 0)
            return {ReportBlocked(attacker), 0};
    }
    // An answer below 5 means a handler dealt with the damage, so no hit points are taken here.
    // The life state is asked again because the handler may have killed the minion itself.
    if (RaiseEventWithMinionNumber(ON_TAKE_DAMAGE, attacker, amount) < 5)
        return {IsAlive() ? ReportBlocked(attacker) : ReportKilled(attacker), amount};
    RaiseEventWithMinionNumber(ON_POST_TOOK_DAMAGE, attacker, amount);
    // Read only now, since the events above may have changed the hit points.
    const int current = GetHitPoints();
    amount = std::min(amount, std::max(0, current));
    m_hitPoints = current - amount;
    // Hit points above 0 are not enough: a handler may already have marked the minion as dying.
    if (IsAlive() && m_hitPoints > 0)
        return {ReportWounded(attacker), amount};
    return {ReportKilled(attacker), amount};
}

int YDCreature::ReportMiss(YDCreature* attacker) {
    if (attacker)
        attacker->PlayAttackSound(kBlowMissed);
    if (IKSUI* ui = UI())
        ui->FlashMinionTile(this, kFlashMissed);
    return kBlowMissed;
}

int YDCreature::ReportBlocked(YDCreature* attacker) {
    if (attacker)
        attacker->PlayAttackSound(kBlowBlocked);
    if (IKSUI* ui = UI())
        ui->FlashMinionTile(this, kFlashNoDamage);
    return kBlowBlocked;
}

int YDCreature::ReportWounded(YDCreature* attacker) {
    if (attacker)
        attacker->PlayAttackSound(kBlowWounded);
    if (IKSUI* ui = UI())
        ui->FlashMinionTile(this, kFlashWounded);
    return kBlowWounded;
}

// Marks the minion as dying and redraws its tile but does not bury it, so the caller must still
// call Kick. The attacker plays the same sound as for a wound.
int YDCreature::ReportKilled(YDCreature* attacker) {
    if (IsAlive())
        SetDying();
    if (attacker)
        attacker->PlayAttackSound(kBlowWounded);
    if (IKSUI* ui = UI())
        ui->RefreshMinionTile(this, 0, -1);
    return kBlowKilled;
}

void YDCreature::PlayAttackSound(int outcome) {
    IKSUI* ui = UI();
    if (!ui)
        return;
    const int flavor = GetWeaponFlavor(0);
    // The first creature spell on the attacker with a sound for this flavor and outcome wins; a
    // sound of 0 passes the search on to the next spell.
    for (const CSpellNode* n = GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (const auto* s = dynamic_cast<const YDCreatureSpell*>(n->GetSpell());
            s && outcome >= -1 && outcome <= 1)
            if (const int sound = s->GetAttribute(flavor, outcome); sound != 0) {
                ui->PlayGameSound(sound);
                return;
            }
    if (outcome >= -1 && outcome <= 1)
        ui->PlayGameSound(kSoundHandBounce + outcome);
}

void YDCreature::CompleteTraining() {
    AdvanceTrainingState(m_trainingState);
    CheckTraining();
}

void YDCreature::CheckTraining() {
    if (CompleteTrainingState(m_trainingState))
        GiveTrainedHelper();
}

void YDCreature::GiveTrainedHelper() {
    // The search for the helper keeps a minion from receiving a second one, as this can be reached
    // both from CompleteTraining and from BeginTurn.
    if (!MinionIsKind(this, 4095, 0x3000) || FindSpell(kTrainedHelper))
        return;
    CastSpellOnMinion(CreateHelperById(kTrainedHelper, GetController()), this, nullptr, 0);
}

void YDCreature::BeginTurn() {
    m_victim = nullptr;
    m_armorLeft = GetArmor();
    // Comes before the hit points are read, so that a helper given now is already on the minion
    // when its maximum is asked.
    CheckTraining();
    const auto [maximum, current] = GetHitPointRange();
    int healing = 0;
    RaiseEventWithValue(ALTER_NATURAL_HEALING, &healing);
    // Healing stops at the maximum: with 4 of 5 hit points, a healing of 3 gives 1. A negative
    // value from the handlers does nothing.
    healing = std::min(healing, maximum - current);
    if (healing > 0) {
        m_hitPoints += healing;
        if (IKSUI* ui = UI())
            ui->RefreshMinionTile(this, 1, 0);
    }
    // Catches a minion whose maximum has dropped to 0, since GetHitPointRange has then cut its hit
    // points to 0 as well.
    if (m_hitPoints <= 0) {
        Kick(nullptr, nullptr, kKillInCombat);
    } else if (m_hitPoints > maximum) {
        KS_FAIL("hit points above the maximum after the turn's healing");
        m_hitPoints = maximum;
    }
}

// Answers null when there is no screen, the minion is not alive or its group is not shown in a
// bar. A subscriber of the same kind is used again; one of another kind is replaced.
BSubscriber* YDCreature::EnsureSubscriber(int kind) {
    IKSUI* ui = UI();
    if (!ui || !IsAlive() || !ui->FindGroupBarFor(m_group))
        return nullptr;
    if (PeekSubscriber() && m_subscriberKind == kind)
        return PeekSubscriber();
    // Has to come before m_subscriberKind is set below, as OnUnpublish resets it to -1.
    Unpublish();
    BSubscriber* subscriber = ui->CreateSubscriber(this, kind);
    SetSubscriber(subscriber);
    m_subscriberKind = subscriber ? kind : -1;
    return subscriber;
}

void YDCreature::RefreshTile() {
    IKSUI* ui = UI();
    if (ui && PeekSubscriber() && ui->FindGroupBarFor(m_group))
        PeekSubscriber()->Refresh(2);
}

bool YDCreature::AddSpell(CSpell* spell) {
    const bool added = CSpellTarget::AddSpell(spell);
    if (added && !spell->IsInfectious())
        if (IKSUI* ui = UI())
            ui->ShowMinionInBar(this);
    return added;
}

bool YDCreature::RemoveSpell(CSpell* spell) {
    if (!spell || !spell->GetCreature())
        return false;
    const bool removed = CSpellTarget::RemoveSpell(spell);
    if (removed) {
        if (IKSUI* ui = UI())
            ui->RefreshMinionTile(this, 1, 0);
        // The link to the minion is cleared only after a successful removal, since a spell without
        // a creature is refused at the top.
        spell->SetCreature(nullptr);
    }
    return removed;
}

bool YDCreature::Enchant(CSpell* spell, unsigned castFlags) {
    if (!IsAlive() || !spell)
        return false;
    spell->SetCreature(this);
    return CSpellTarget::Enchant(spell, castFlags);
}

void YDCreature::UpdateForSpell(CSpell*, int) {
    if (BSubscriber* subscriber = PeekSubscriber())
        subscriber->Refresh(2);
}

int YDCreature::DispelAll(CSpell* spell) {
    const int dropped = CSpellTarget::DispelAll(spell);
    // Losing its spells can leave the minion without hit points, and nothing else in this call
    // would then let it die.
    DieIfNoHitPoints();
    if (IKSUI* ui = UI())
        ui->RefreshMinionTile(this, 1, 0);
    return dropped;
}

bool YDCreature::IsTargetable(CSpell* spell, unsigned) {
    // Types 1 and 4 take any minion but a monster, 2 and 8 only monsters, and 3 and 12, the sums
    // of those pairs, take both. A null spell counts as type 0 and is refused.
    switch (spell ? spell->GetTargetType() : 0) {
    case 1:
    case 4:
        return GetMinionType() != kMinionMonster;
    case 2:
    case 8:
        return GetMinionType() == kMinionMonster;
    case 3:
    case 12:
        return true;
    default:
        return false;
    }
}

bool YDCreature::IsCastOffBoard() const {
    return !MinionGroupIsOnSquare(this);
}

bool YDCreature::IsConcealedFrom(CSpell* spell, unsigned castFlags) {
    // Concealment matters only for target types with bit 1 or 2 set, such as 1, 2 or 3; types 4, 8
    // and 12 skip the test, as do forced casts and those flagged unconcealed.
    if ((spell->GetTargetType() & 3) == 0 || IsForcedCast(castFlags) || (castFlags & kCastUnconcealed))
        return false;
    int seesConcealed = 0;
    // The spell may itself be able to see what is concealed; any value but 0 lets it through
    // before the minion's visibility is asked.
    spell->AlterOwnVisibility(nullptr, &seesConcealed);
    if (seesConcealed != 0)
        return false;
    return !IsVisibleTo(spell->GetController());
}

bool YDCreature::IC(CSpell* spell, unsigned castFlags, SCastVerdict* out) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    // A spell that is not infectious aims at one minion, so a square or group left from an earlier
    // target is cleared.
    if (!spell->IsInfectious()) {
        spell->SetSquare(nullptr);
        spell->SetGroup(nullptr);
    }
    if (!IsTargetable(spell, castFlags))
        return false;
    if (!IsAlive()) {
        spell->SetCreature(nullptr);
        return false;
    }
    // Set before the concealment test. Only that refusal writes a code to out; the others here
    // return false and leave it as it was.
    spell->SetCreature(this);
    if (IsConcealedFrom(spell, castFlags)) {
        if (out)
            out->code = ECastVerdict::Concealed;
        return false;
    }
    if (!IsForcedCast(castFlags) && IsCastOffBoard())
        return false;
    return CSpellTarget::IC(spell, castFlags, out);
}

// Raises no event and reads only stored members, so it can be used from the destructor and in any
// log line. A minion without a group is written with -1 for both the group and its position.
std::ostream& YDCreature::Print(std::ostream& os) const {
    os << "Minion %" << GetIndex() << ' ';
    if (!m_group)
        return os << "$-1#-1";
    WriteGroupNumber(os, m_group);
    os << '#' << m_group->IndexOf(this) << ' ';
    return WritePosition(os, m_group->GetSquare() ? m_group->GetSquare()->GetPos() : CPoint(-1, -1));
}

int YDCreature::HandleEvent(SEvent* event) {
    if (!event->IsExtensible())
        return CSpellTarget::HandleEvent(event);
    SEvent::SRoom room;
    SEvent* extended = event->Extend(this, room);
    if (!KS_CHECK(extended != nullptr))
        return 5;
    // The extended event is destroyed by calling its destructor, with no delete, because its
    // storage is the local room. Being declared after room, the guard runs first, also when a
    // handler throws.
    struct SDestroy {
        SEvent* event;
        ~SDestroy() { event->~SEvent(); }
    } destroy{extended};
    return CSpellTarget::HandleEvent(extended);
}

bool YDCreature::HookOnChain(int number) const {
    // Asked for every value read: the parent's square without the virtual call.
    const CSpellNode* own = EnchantmentHead_();
    if (own && own->HookOnward(number))
        return true;
    const CSquare* square = m_group ? m_group->GetSquare() : nullptr;
    return square && square->HookOnChain(number);
}

CSpellTarget* YDCreature::GetParentTarget() const {
    return m_group ? m_group->GetSquare() : nullptr;
}

void YDCreature::OnUnpublish() {
    BSubscriber* subscriber = PeekSubscriber();
    if (!subscriber)
        return;
    // The subscriber's address serves as the timer's id, so the timer is stopped before the window
    // is released.
    if (IKSUI* ui = UI())
        ui->UiKillTimer(reinterpret_cast<KernelTimerId>(subscriber));
    subscriber->ReleaseWindow();
    m_subscriberKind = -1;
}

void YDCreature::AddInnateSpells() {
    LogLine_("c+");
}

void YDCreature::LogLine_(const char* prefix) {
    const CGameContext* game = Game();
    if (!game || !game->Traces().logMinion || !m_owner)
        return;
    CPlayer* controller = GetController();
    if (!controller)
        return;
    Log(kLogInfo) << prefix << controller->GetName() << ": " << Text_() << std::endl;
}

namespace {

// Stored owners: 1 red, 0 blue, 2 neutral (red and blue keep the stored meaning of older boards).
int32_t StoredSide(IKSKernel* kernel, const CPlayer* player) {
    const int index = kernel ? kernel->GetPlayerIndex(player) : -1;
    // Player index 0 is stored as 1, index 1 as 0 and index 2 as 2; PlayerOfStoredSide turns this
    // round again when reading.
    return index == 0 ? 1 : index == 2 ? 2 : 0;
}

CPlayer* PlayerOfStoredSide(IKSKernel* kernel, int32_t side, const char* what) {
    if (side < 0 || side > 2)
        throw plat::ArchiveBadDataError(std::string("archive: ") + what + " names side " +
                                        std::to_string(side));
    return kernel->GetPlayer(side == 1 ? 0 : side == 0 ? 1 : 2);
}

} // namespace

void YDCreature::SerializeChain_(plat::Archive& ar) {
    if (ar.IsStoring()) {
        // Each minion stores the next one inside its own record, so storing the first of a list
        // brings the rest with it.
        ar.WriteObject(m_next);
        return;
    }
    SGameArchiveContext& context = SGameArchiveContext::Of(ar);
    SGameArchiveContext::SNesting nesting(context, this);
    if (!KS_CHECK(m_next == nullptr))
        throw plat::ArchiveBadDataError("archive: a minion read over another minion's list");
    YDCreature* next = ar.ReadObjectAs<YDCreature>();
    if (next) {
        context.Place(next, "minion");
        // Backward links are not in the archive; they are rebuilt here as each nested minion is
        // read.
        next->m_previous = this;
        m_next = next;
    }
}

void YDCreature::Serialize(plat::Archive& ar) {
    IKSKernel* kernel = Kernel();
    if (ar.IsStoring()) {
        ar.WriteInt32(StoredSide(kernel, m_owner));
        ar.WriteInt32(StoredSide(kernel, m_controller));
        SerializeChain_(ar);
        // The order is part of the format: the reads below take the same values one by one in this
        // order, so a change here needs the same change there.
        for (int32_t v : {m_stats.m_house, m_stats.m_melee, m_stats.m_missile, m_hitPoints,
                          m_stats.m_maxHitPoints, m_projectedHitPoints, m_stats.m_armor, m_armorLeft,
                          m_projectedArmor, m_stats.m_level, m_missCount})
            ar.WriteInt32(v);
        // Only alive or not is kept, so a minion stored while dying comes back dead.
        ar.WriteInt32(IsAlive() ? 1 : 0);
        // Of the training states only 3 is told apart; all others are stored as 0.
        ar.WriteInt32(m_trainingState == 3 ? 1 : 0);
        return;
    }
    SGameArchiveContext& context = SGameArchiveContext::Of(ar);
    CGameContext& game = context.Game();
    SetGame(&game);
    kernel = game.Kernel();
    if (!kernel)
        throw plat::ArchiveError("archive: minions are read only into a game with a kernel");
    // The number is not in the archive but taken anew from the game. As this happens before the
    // rest of the list is read, the minions of a list are numbered from first to last.
    TInstanceIndex::SetIndex(game.NextMinionNumber());
    m_owner = PlayerOfStoredSide(kernel, ar.ReadInt32(), "a minion's owner");
    m_controller = PlayerOfStoredSide(kernel, ar.ReadInt32(), "a minion's controller");
    SerializeChain_(ar);
    m_stats.m_house = ar.ReadInt32();
    m_stats.m_melee = ar.ReadInt32();
    m_stats.m_missile = ar.ReadInt32();
    m_hitPoints = ar.ReadInt32();
    m_stats.m_maxHitPoints = ar.ReadInt32();
    m_projectedHitPoints = ar.ReadInt32();
    m_stats.m_armor = ar.ReadInt32();
    m_armorLeft = ar.ReadInt32();
    m_projectedArmor = ar.ReadInt32();
    m_stats.m_level = ar.ReadInt32();
    m_missCount = ar.ReadInt32();
    m_lifeState = ar.ReadInt32() != 0 ? kMinionAlive : kMinionDead;
    m_trainingState = TrainingStateFromStored(ar.ReadInt32());
}

std::string MinionRefText(const YDCreature* minion) {
    return TargetText(minion);
}
