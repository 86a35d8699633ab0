// The attacker's side of a blow: a minion's start of a combat round, its victim, the hit test against the
// level gap, the strike and the killing blow. The victim's side (armour, hit points, the reports) is in
// minion.cpp; the battle decides who strikes when.
#include <algorithm>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_assay.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"

namespace {

constexpr int kFlavorMelee = 1;
constexpr int kFlavorMissile = 2;
constexpr int kFlavorFirstStrike = 32;

} // namespace

int YDCreature::GetRangeDamage(int flavor) {
    return (flavor & kFlavorMissile) != 0 ? GetMissileDamage() : GetMeleeDamage();
}

int YDCreature::GetCombatDamage() {
    if (GetMinionType() == 3)
        return std::max(GetMeleeDamage(), GetMissileDamage());
    return HasMissileAttack() ? GetMissileDamage() : GetMeleeDamage();
}

int YDCreature::BeginCombatRound(int round) {
    // Called for its side effect: stored hit points above the maximum are lowered before the
    // spells hear of the round.
    GetHitPointRange();
    m_armorLeft = GetArmor();
    if (m_victim && !m_victim->IsAlive())
        m_victim = nullptr;
    // Armour left is filled before the event, so a spell that sets it there keeps its value;
    // attacks and projections are read afterwards and take in what the spells changed.
    const int answer = RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
    m_attacksLeft = GetAttacks();
    m_projectedHitPoints = GetHitPoints();
    m_projectedArmor = GetArmor();
    RefreshTile();
    return answer;
}

bool YDCreature::EnsureVictim() {
    RaiseEventWithMinion(ON_ENSURE_VICTIM, this);
    return m_victim != nullptr;
}

YDCreature* YDCreature::PickVictim() {
    CGroup* enemy = m_group ? m_group->GetEnemy() : nullptr;
    return enemy ? enemy->PickVictimFor(this) : nullptr;
}

// Touches only the projection, not the real hit points. With armour 2, hit points 5 and an amount
// of 3, the armour goes to 0 and the hit points to 4; they may fall below 0.
void YDCreature::ProjectDamage(int amount) {
    if (m_projectedArmor >= amount) {
        m_projectedArmor -= amount;
        return;
    }
    m_projectedHitPoints += m_projectedArmor - amount;
    m_projectedArmor = 0;
}

void YDCreature::ProjectStrike(int flavorMask) {
    if (!IsAlive() || !m_victim || !m_victim->IsAlive())
        return;
    const int flavor = GetWeaponFlavor(0);
    if ((flavor & flavorMask) != 0)
        m_victim->ProjectDamage(GetRangeDamage(flavor));
}

void YDCreature::AttackVictim(int round) {
    SAssayLogSentry assay(Game(), "YDCreature::AttackVictim");
    // The attack is spent before the victim is looked at, so striking at nobody costs one too.
    UseAttack();
    if (IKSUI* ui = UI())
        ui->FlashMinionTile(this, kFlashAttacking);
    YDCreature* victim = m_victim;
    if (!victim)
        return;
    if (AttackWillHit(victim))
        DealDamage_(round);
    else
        victim->ReportMiss(this);
}

bool YDCreature::AttackWillHit(YDCreature* victim) {
    // At level 1 against 4 the gap is 3: counts 0, 1 and 2 miss, then 3 passes. A gap of 0 or less
    // passes at once.
    if (m_missCount < victim->GetLevel() - GetLevel()) {
        CountMiss();
        return false;
    }
    // Cleared before the events, so a refusal by a spell (an answer under 5) adds nothing to the
    // count.
    m_missCount = 0;
    if (RaiseEventWithMinions(ON_ATTACK_WILL_HIT, this, victim) < 5)
        return false;
    return victim->RaiseEventWithMinions(ON_ATTACKED_WOULD_HIT, this, victim) >= 5;
}

void YDCreature::DealDamage_(int round) {
    SAssayLogSentry assay(Game(), "YDCreature::DealDamage_");
    // The blow stays with this minion even if an event sets another victim.
    YDCreature* victim = m_victim;
    if (!victim)
        return;
    const int flavor = GetWeaponFlavor(round);
    // Melee weapons wait for the second round unless a spell gave them the first strike.
    if (round == 1 && (flavor & kFlavorMelee) != 0 && (flavor & kFlavorFirstStrike) == 0)
        return;
    int damage = GetRangeDamage(flavor);
    // The test for damage above 0 keeps a missile of 0 from becoming -1.
    if (round == 1 && (flavor & kFlavorMissile) != 0 && damage > 0)
        --damage;
    RaiseEventWithMinion(ON_TARGETING_ENEMY, victim);
    if (!m_victim)
        return;
    const std::pair<int, int> result = victim->TakeDamage_(this, damage, flavor);
    // False means the victim was cleared by an event. A dead one then needs nothing more, but one
    // still dying goes on to Kills_.
    if (!HandleDamage_(result) && victim->IsDead())
        return;
    if (result.first == kBlowKilled)
        Kills_(victim);
    RefreshTile();
}

bool YDCreature::HandleDamage_(std::pair<int, int> result) {
    SAssayLogSentry assay(Game(), "YDCreature::HandleDamage_");
    if (!m_victim)
        return false;
    RaiseEventWithMinion(ON_STRIKE_ENEMY, m_victim);
    if (!m_victim)
        return false;
    if (result.first != kBlowBlocked) {
        RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, m_victim, result.second);
        if (!m_victim)
            return false;
    }
    return true;
}

void YDCreature::Kills_(YDCreature* victim) {
    SAssayLogSentry assay(Game(), "YDCreature::Kills_");
    if (!KS_CHECK(victim != nullptr) || !victim->IsDying())
        return;
    // An answer under 5, such as 2 for a victim off the board, brings neither the kill event nor
    // training.
    if (victim->Kick(this, nullptr, kKillInCombat) >= 5 && IsAlive()) {
        RaiseEventWithMinions(ON_KILL, victim, this);
        if (m_trainingState == 1)
            m_trainingState = 2;
    }
}
