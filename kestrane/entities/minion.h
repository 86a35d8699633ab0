// YDCreature: one minion on the board, a recruit trained in a keep or town or a monster summoned by a
// spell. It always marches in a group, is a spell target, and passes every value the rules read from it
// (damage, armour, hit points, attacks, level, type, controller, visibility, terrain abilities, art)
// through a game event first, so that the spells on it and around it can change the value. Nothing is
// cached between queries except the hit-point clamp.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/spells/_base/spell_target.h"
#include "mirovane/mvutilities/randomizer.h"

// Life states.
inline constexpr int kMinionDead = 0;
inline constexpr int kMinionAlive = 1;
inline constexpr int kMinionDying = 2; // struck down in the current step, not yet carried out

// Kill causes: bits 1 and 2 let spells prevent the death (event 43) and announce it (event 44); the
// game's own kills pass 3; 4 takes a minion from the game without either event.
inline constexpr int kKillPreventable = 1;
inline constexpr int kKillAnnounced = 2;
inline constexpr int kKillInCombat = 3;
inline constexpr int kKillRemove = 4;

// Outcomes of a blow.
inline constexpr int kBlowMissed = -1;
inline constexpr int kBlowBlocked = 0;
inline constexpr int kBlowWounded = 1;
inline constexpr int kBlowKilled = 2;

// The weapon bits of a minion's weapon flavour (GetWeaponFlavor); a spell's attack sounds are kept under one.
inline constexpr int kWeaponHand = 1;
inline constexpr int kWeaponMissile = 2;

// Tile flash bits.
inline constexpr int kFlashAttacking = 2;
inline constexpr int kFlashWounded = 4;
inline constexpr int kFlashMissed = 8;
inline constexpr int kFlashNoDamage = 16;

// The height of the board's health bar.
inline constexpr int kHealthBarHeight = 64;

class YDCreature : public BPublisher, public MV::TInstanceIndex<YDCreature> {
public:
    static constexpr const char* kClassName = "YDCreature";

    // Archives only: no owner, no group, type 0, the default stats; the number comes with the loading.
    YDCreature();
    YDCreature(CPlayer* owner, CGroup* group, int minionType, const CritterStats& stats);
    // Destroys the rest of its group's list behind it.
    ~YDCreature() override;

    const char* ClassName() const override { return kClassName; }
    // Owner, controller, the rest of the group's list, the stats and states (the attacks and the minion
    // type are not stored: a loaded minion has its class's).
    void Serialize(plat::Archive& ar) override;

    // --- instance number ---
    // Raises the game's counter to the number, never lowers it.
    void SetIndex(int index) override;

    // --- owner, controller, group ---
    CPlayer* GetOwner() const { return m_owner; }
    void SetOwner(CPlayer* owner) { m_owner = owner; }
    // The stored controller passed through event 62 (ALTER_OWNER).
    CPlayer* GetController();
    CPlayer* GetStoredController() const { return m_controller; }
    // Stores the player unless it is the effective controller already.
    void SetController(CPlayer* player);
    CGroup* GetGroup() const { return m_group; }
    void SetGroup(CGroup* group) { m_group = group; }
    YDCreature* GetNext() const { return m_next; }
    void SetNext(YDCreature* next) { m_next = next; }
    YDCreature* GetPrevious() const { return m_previous; }
    void SetPrevious(YDCreature* previous) { m_previous = previous; }
    // Called on the head of a group's list: inserts the minion before the one at the position (0 makes it
    // the head); past the tail it is appended.
    void InsertAt(YDCreature* minion, int position);
    // The index in its group's list; -1 (reported) without a group.
    int GetPositionInGroup() const;

    // --- stats, each altered by its event and bounded ---
    int GetMeleeDamage();
    int GetMissileDamage();
    int GetMaxHitPoints();
    int GetArmor();
    int GetAttacks();
    int GetLevel(); // 0..5
    int GetMinionType();
    int GetStoredMinionType() const { return m_minionType; }
    void SetMinionType(int type) { m_minionType = type; }
    const CritterStats& GetStats() const { return m_stats; }
    void GetStats(CritterStats& out) const { out = m_stats; }
    CritterStats& BaseStats() { return m_stats; }
    void SetLevel(int level) { m_stats.m_level = level; }
    void SetArmor(int armor) { m_stats.m_armor = armor; }
    int GetHouse() const { return m_stats.m_house; }
    void SetHouse(int house) { m_stats.m_house = house; }

    // A terrain ability (walk bit 1 desert .. 32 flying): only spells grant them.
    bool QueryFlag(int walk);
    bool IsVisibleTo(CPlayer* player);
    // A spell on it stands for a card and is an alteration or a conjuration.
    bool HasCreatureCard() const;
    bool HasMissileAttack() const;
    // The weapon flavour of a combat round (0: the round being fought).
    int GetWeaponFlavor(int round);

    // --- hit points ---
    // (maximum, current); stored hit points above the maximum are lowered to it and stay lowered.
    std::pair<int, int> GetHitPointRange();
    // The same without lowering anything (what the screens read).
    std::pair<int, int> PeekHitPointRange();
    int GetHitPoints() { return GetHitPointRange().second; }
    int GetStoredHitPoints() const { return m_hitPoints; }
    int GetWounds();
    void SetHitPoints(int hitPoints) { m_hitPoints = hitPoints; }
    // 0 healthy, 1 hurt, 2 badly hurt; fill is the health bar's height.
    int GetHealthBand(int* fill);

    // --- life ---
    bool IsAlive() const { return m_lifeState == kMinionAlive; }
    bool IsDead() const { return m_lifeState == kMinionDead; }
    bool IsDying() const { return m_lifeState == kMinionDying; }
    void SetAlive() { m_lifeState = kMinionAlive; }
    void SetDead() { m_lifeState = kMinionDead; }
    void SetDying() { m_lifeState = kMinionDying; }
    int GetLifeState() const { return m_lifeState; }
    void SetLifeState(int state) { m_lifeState = state; }

    // Kills the minion: 5 when the death was carried out (or the minion was dead already), 2 when it is off
    // the board, or the answer of event 43 when a spell saved it.
    int Kick(CSpellTarget* killer, CSpell* spell, int cause);
    // Damage from outside a battle.
    void Ding(CSpellTarget* killer, CSpell* spell, int amount, int flags);
    void DieIfNoHitPoints();
    void Revive(CSpellTarget* killer, CSpell* spell);
    void Dies(CSpellTarget* killer, CSpell* spell, int cause);
    // Out of its group, its spells deactivated, kept by its controller in a dead group.
    void Bury();
    // A trainee taken back: its card potents go back, then it is buried.
    void Uncreate();

    // --- damage (the victim's side of a blow) ---
    // (outcome, hit points taken); armour takes what it can unless the flags have 8.
    std::pair<int, int> TakeDamage_(YDCreature* attacker, int amount, int flags);
    int ReportMiss(YDCreature* attacker);
    int ReportBlocked(YDCreature* attacker);
    int ReportWounded(YDCreature* attacker);
    int ReportKilled(YDCreature* attacker);
    // The sound of an outcome: the first spell that offers one for the weapon, else the default.
    void PlayAttackSound(int outcome);

    // --- the attacker's side of a blow ---
    // Missile damage for a flavour with bit 2, else melee damage.
    int GetRangeDamage(int flavor);
    // A ziggy's larger damage; else the missile damage of a minion with a missile attack, else melee.
    int GetCombatDamage();
    // Armour, attacks and projections anew, a dead victim dropped, event 28; answers event 28.
    int BeginCombatRound(int round);
    // Event 33 may set a victim; whether there is one now.
    bool EnsureVictim();
    // The first living enemy minion that has this one as its victim.
    YDCreature* PickVictim();
    void ChooseVictim() { m_victim = PickVictim(); }
    void UseAttack() { --m_attacksLeft; }
    void CountMiss() { ++m_missCount; }
    // The armour projected for the round takes the amount first, then the hit points.
    void ProjectDamage(int amount);
    // Books the strike on the victim's projection when the round's flavour shares a bit with the mask.
    void ProjectStrike(int flavorMask);
    // One attack on the victim: it hits or the victim reports the miss.
    void AttackVictim(int round);
    // The miss count against the level gap, then events 34 and 35.
    bool AttackWillHit(YDCreature* victim);
    void DealDamage_(int round);
    bool HandleDamage_(std::pair<int, int> result);
    void Kills_(YDCreature* victim);

    // --- training ---
    int GetTrainingState() const { return m_trainingState; }
    void SetTrainingState(int state) { m_trainingState = state; }
    void CompleteTraining();
    void CheckTraining();
    void GiveTrainedHelper();

    // --- the start of a turn ---
    void BeginTurn();

    // --- combat values ---
    YDCreature* GetVictim() const { return m_victim; }
    void SetVictim(YDCreature* victim) { m_victim = victim; }
    int GetAttacksLeft() const { return m_attacksLeft; }
    void SetAttacksLeft(int attacks) { m_attacksLeft = attacks; }
    int GetArmorLeft() const { return m_armorLeft; }
    void SetArmorLeft(int armor) { m_armorLeft = armor; }
    int GetMissCount() const { return m_missCount; }
    void SetMissCount(int count) { m_missCount = count; }
    int GetProjectedHitPoints() const { return m_projectedHitPoints; }
    void SetProjectedHitPoints(int hitPoints) { m_projectedHitPoints = hitPoints; }
    int GetProjectedArmor() const { return m_projectedArmor; }
    void SetProjectedArmor(int armor) { m_projectedArmor = armor; }

    // --- the tile ---
    BSubscriber* EnsureSubscriber(int kind);
    void RefreshTile();

    // --- spell target ---
    bool AddSpell(CSpell* spell) override;
    bool RemoveSpell(CSpell* spell) override;
    bool Enchant(CSpell* spell, unsigned castFlags) override;
    void UpdateForSpell(CSpell* spell, int flag) override;
    int DispelAll(CSpell* spell) override;
    bool IsTargetable(CSpell* spell, unsigned castFlags) override;
    bool IC(CSpell* spell, unsigned castFlags, SCastVerdict* out) override;
    std::ostream& Print(std::ostream& os) const override;
    int HandleEvent(SEvent* event) override;
    CSpellTarget* GetParentTarget() const override;
    bool HookOnChain(int number) const override;
    bool IsCreature() const override { return true; }
    void OnUnpublish() override;
    BSubscriber* CreateSubscriber() override { return nullptr; }
    bool IsConcealedFrom(CSpell* spell, unsigned castFlags);
    bool IsCastOffBoard() const;

    // --- the kinds' operations ---
    // Once, after the minion joined its group.
    virtual void AddInnateSpells();
    virtual int GetBaseArt() const { return 0; }
    virtual bool IsMonster() const { return false; }
    virtual std::string GetName() const { return {}; }
    virtual int GetMonsterHouse() const { return 0; }
    // The base art passed through event 74.
    virtual int GetArt();
    virtual int GetMonsterExtra() const { return 0; }

protected:
    // Reads the next minion of the stored list (a new object, never one placed already).
    void SerializeChain_(plat::Archive& ar);

private:
    int AlteredStat_(int event, int base);
    std::string BlameText_(CSpellTarget* killer, CSpell* spell) const;
    std::string Text_() const;
    void LogLine_(const char* prefix);

    CPlayer* m_owner = nullptr;
    CPlayer* m_controller = nullptr;
    CGroup* m_group = nullptr;
    YDCreature* m_next = nullptr;
    YDCreature* m_previous = nullptr;
    int m_minionType = 0;
    CritterStats m_stats;
    int m_lifeState = kMinionAlive;
    int m_trainingState = 1;
    YDCreature* m_victim = nullptr;
    int m_hitPoints = 0;
    int m_armorLeft = 0;
    int m_projectedHitPoints = 0;
    int m_projectedArmor = 0;
    int m_attacksLeft = 0;
    int m_missCount = 0;
    int m_subscriberKind = -1;
};

// The text form of the minion's effective controller and printed form: "<controller>: Minion %n ...".
std::string MinionRefText(const YDCreature* minion);
