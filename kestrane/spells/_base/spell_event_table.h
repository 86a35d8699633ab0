// The table of the game's 86 events. Everything about an event is written once, here, and generated from
// this table: the event numbers, the hooks of CSpell with their default bodies, which record delivers
// each event to which hook, and the names of the events and their hooks.
//
// X(number, NAME, record raised, shape, answers, hook, own hook)
//
// The shape says what a hook takes and which record carries it (spell_events.h). Where an event has two
// hooks, the first serves the spells that are not on the minion concerned and the own hook the spells on
// the minion itself; an event with a single hook names it twice. "answers" says whether the hook answers
// (Yes: it may refuse, allow or stop the delivery; No: it is told, or changes a value).
#pragma once

#include "orbhold/selements/walk.h"

// clang-format off
#define KS_SPELL_EVENTS(X) \
    X(1, ON_COMMENCE_PHASE, SNoEvent, None, No, OnCommencePhase, OnCommencePhase) \
    X(2, ON_POST_COMMENCE_PHASE, SNoEvent, None, No, OnPostCommencePhase, OnPostCommencePhase) \
    X(3, ON_DRAW_CARD, SSpEvent, Spell, No, OnDrawCard, OnDrawCard) \
    X(4, ON_STRUCTURE_ADD_NOVICE, SNoEvent, None, Yes, OnStructureAddNovice, OnStructureAddNovice) \
    X(5, ON_STRUCTURE_CREATE_MANA, SStEvent, Structure, Yes, OnStructureCreateMana, OnStructureCreateMana) \
    X(6, ON_CREATE_RECRUIT, SCrEvent, Minion, No, OnCreateRecruit, OnCreateRecruit) \
    X(7, ON_UNCREATE_RECRUIT, SCrEvent, Minion, No, OnUncreateRecruit, OnUncreateRecruit) \
    X(8, ON_PLAN_RECRUIT_JOIN_GROUP, SCrEvent, JoinGroup, Yes, OnPlanRecruitJoinGroup, OnOwnPlanRecruitJoinGroup) \
    X(9, ON_ALLOW_DISCARD, SSpSLEvent, SpellList, Yes, OnAllowDiscard, OnAllowDiscard) \
    X(10, ON_ALLOW_ENCHANT, SSpSLEvent, SpellList, Yes, OnAllowEnchant, OnAllowEnchant) \
    X(11, ON_PRE_SPELL_PHASE, SNoEvent, None, No, OnPreSpellPhase, OnPreSpellPhase) \
    X(12, ON_ENCHANT, SSpEvent, Spell, No, OnEnchant, OnEnchant) \
    X(13, ON_SUMMONING, SSqEvent, Square, No, OnSummoning, OnSummoning) \
    X(14, ON_POST_ENCHANT, SSpEvent, Spell, No, OnPostEnchant, OnPostEnchant) \
    X(15, ON_POST_SQUANDER, SSpEvent, Spell, No, OnPostSquander, OnPostSquander) \
    X(16, ON_PRE_MOVE_PHASE, SNoEvent, None, No, OnPreMovePhase, OnPreMovePhase) \
    X(17, ON_PLAN_EXIT, SGrSqEvent, GroupSquare, Yes, OnPlanExit, OnPlanExit) \
    X(18, ON_PLAN_MOVE, SGrSqEvent, GroupSquare, Yes, OnPlanMove, OnPlanMove) \
    X(19, ON_PLAN_ENTER, SGrSqEvent, GroupSquare, Yes, OnPlanEnter, OnPlanEnter) \
    X(20, ON_EXIT, SGrSqEvent, GroupSquare, No, OnExit, OnExit) \
    X(21, ON_MOVE, SGrSqEvent, GroupSquare, No, OnMove, OnMove) \
    X(22, ON_ENTER, SGrSqEvent, GroupSquare, No, OnEnter, OnEnter) \
    X(23, ON_POST_MOVE, SNoEvent, None, Yes, OnPostMove, OnPostMove) \
    X(24, ON_REMOVE_GROUP_FROM_GAME, SGrGrEvent, Groups, No, OnRemoveGroupFromGame, OnRemoveGroupFromGame) \
    X(25, ON_PRE_COMBAT_PHASE, SNoEvent, None, Yes, OnPreCombatPhase, OnPreCombatPhase) \
    X(26, ON_CREATE_BATTLE, SGrGrEvent, Groups, No, OnCreateBattle, OnCreateBattle) \
    X(27, ON_BEGIN_COMBAT, SNoEvent, None, Yes, OnBeginCombat, OnBeginCombat) \
    X(28, ON_NEW_COMBAT_ROUND, SzEvent, Round, Yes, OnNewCombatRound, OnNewCombatRound) \
    X(29, ON_END_COMBAT, SNoEvent, None, No, OnEndCombat, OnEndCombat) \
    X(30, ON_WIN_BATTLE, SNoEvent, None, No, OnWinBattle, OnWinBattle) \
    X(31, ON_POST_COMBAT, SNoEvent, None, No, OnPostCombat, OnPostCombat) \
    X(32, ON_ALL_COMBAT_OVER, SNoEvent, None, No, OnAllCombatOver, OnAllCombatOver) \
    X(33, ON_ENSURE_VICTIM, SCrEvent, Minion, No, OnEnsureVictim, OnEnsureVictim) \
    X(34, ON_ATTACK_WILL_HIT, SCaEvent, Minions, Yes, OnAttackWillHit, OnAttackWillHit) \
    X(35, ON_ATTACKED_WOULD_HIT, SCaEvent, Minions, Yes, OnAttackedWouldHit, OnAttackedWouldHit) \
    X(36, ON_TARGETING_ENEMY, SCrEvent, Minion, No, OnTargetingEnemy, OnTargetingEnemy) \
    X(37, ON_STRIKE_ENEMY, SCrEvent, Minion, No, OnStrikeEnemy, OnStrikeEnemy) \
    X(38, ON_DEAL_DAMAGE, SCrnEvent, MinionNumber, No, OnDealDamage, OnDealDamage) \
    X(39, ON_KILL, SCaEvent, Minions, No, OnKill, OnKill) \
    X(40, ON_HIT_BY_ENEMY, SCrEvent, Minion, No, OnHitByEnemy, OnHitByEnemy) \
    X(41, ON_TAKE_DAMAGE, SCrnEvent, MinionNumber, Yes, OnTakeDamage, OnTakeDamage) \
    X(42, ON_POST_TOOK_DAMAGE, SCrnEvent, MinionNumber, No, OnPostTookDamage, OnPostTookDamage) \
    X(43, ON_DYING, SNoEvent, Dying, Yes, OnDying, OnOwnDying) \
    X(44, ON_DIES, SCrEvent, Dies, No, OnDies, OnOwnDies) \
    X(45, ON_REMOVE_MINION_FROM_GAME, SCrEvent, Dies, No, OnRemoveMinionFromGame, OnOwnRemoveMinionFromGame) \
    X(46, ON_STRUCTURE_CAPTURE, SNoEvent, None, No, OnStructureCapture, OnStructureCapture) \
    X(47, ON_STRUCTURE_CHANGE_OWNER, SNoEvent, None, No, OnStructureChangeOwner, OnStructureChangeOwner) \
    X(48, ON_HOP_OFF_BOARD, SNoEvent, Minion, No, OnHopOffBoard, OnHopOffBoard) \
    X(49, ON_HOP_ON_BOARD, SNoEvent, Minion, No, OnHopOnBoard, OnHopOnBoard) \
    X(50, ON_KILL_ANIMATED_EFFECT, SNoEvent, None, No, OnKillAnimatedEffect, OnKillAnimatedEffect) \
    X(51, ALTER_MELEE_WEAPON_DAMAGE, SiPEvent, Value, No, AlterMeleeWeaponDamage, AlterOwnMeleeWeaponDamage) \
    X(52, ALTER_MISSILE_WEAPON_DAMAGE, SiPEvent, Value, No, AlterMissileWeaponDamage, AlterOwnMissileWeaponDamage) \
    X(53, ALTER_MAX_HP, SiPEvent, Value, No, AlterMaxHp, AlterOwnMaxHp) \
    X(54, ALTER_ARMOR_POINTS, SiPEvent, Value, No, AlterArmorPoints, AlterOwnArmorPoints) \
    X(55, ALTER_ATTACKS_PER_TURN, SiPEvent, Value, No, AlterAttacksPerTurn, AlterOwnAttacksPerTurn) \
    X(56, ALTER_LEVEL, SiPEvent, Value, No, AlterLevel, AlterOwnLevel) \
    X(57, ALTER_TYPE, SiPEvent, Value, No, AlterType, AlterOwnType) \
    X(58, ALTER_WEAPON_FLAVOR, SiPEvent, Value, No, AlterWeaponFlavor, AlterOwnWeaponFlavor) \
    X(59, ALTER_VISIBILITY, SPliPEvent, Visibility, No, AlterVisibility, AlterOwnVisibility) \
    X(60, ALTER_NATURAL_HEALING, SiPEvent, Value, No, AlterNaturalHealing, AlterOwnNaturalHealing) \
    X(61, ALTER_DAMAGE_TAKEN, SCaiPnEvent, Damage, No, AlterDamageTaken, AlterOwnDamageTaken) \
    X(62, ALTER_OWNER, SCriPEvent, Owner, No, AlterOwner, AlterOwner) \
    X(63, ALTER_BOT, SCrbEvent, Bot, No, AlterBot, AlterBot) \
    X(64, ALTER_MOVE_DESCRIPT, SCrMDEvent, MoveDescript, No, AlterMoveDescript, AlterMoveDescript) \
    X(65, ALTER_TARGET_ALGORITHM, SCrTAEvent, TargetAlgorithm, No, AlterTargetAlgorithm, AlterTargetAlgorithm) \
    X(66, ALTER_PRIORITY_ALGORITHM, SCrPAEvent, PriorityAlgorithm, No, AlterPriorityAlgorithm, AlterPriorityAlgorithm) \
    X(67, ALTER_DESERTWALK, SiPEvent, Value, No, AlterDesertwalk, AlterOwnDesertwalk) \
    X(68, ALTER_SWIMMING, SiPEvent, Value, No, AlterSwimming, AlterOwnSwimming) \
    X(69, ALTER_CLIMBING, SiPEvent, Value, No, AlterClimbing, AlterOwnClimbing) \
    X(70, ALTER_SWAMPWALK, SiPEvent, Value, No, AlterSwampwalk, AlterOwnSwampwalk) \
    X(71, ALTER_FLAMEWALK, SiPEvent, Value, No, AlterFlamewalk, AlterOwnFlamewalk) \
    X(72, ALTER_FLYING, SiPEvent, Value, No, AlterFlying, AlterOwnFlying) \
    X(73, ALTER_RECRUIT_TILE, SSEvent, Text, No, AlterRecruitTile, AlterRecruitTile) \
    X(74, ALTER_RECRUIT_INSPECTION_CARD_ID, SiPEvent, Value, No, AlterRecruitInspectionCardId, AlterOwnRecruitInspectionCardId) \
    X(75, ALTER_GROUP_BMP_STRING, SSEvent, Text, No, AlterGroupBmpString, AlterGroupBmpString) \
    X(76, ALTER_MANA, SPliPnEvent, Mana, No, AlterMana, AlterMana) \
    X(77, ALTER_BASIC_STRUCTURE_MANA, SSCEvent, Cost, No, AlterBasicStructureMana, AlterBasicStructureMana) \
    X(78, ALTER_MANA2, SPlSCEvent, PlayerCost, No, AlterMana2, AlterMana2) \
    X(79, ALTER_SPELL_COST, SSpSCEvent, SpellCost, No, AlterSpellCost, AlterSpellCost) \
    X(80, ALTER_NOVICE_PERIOD, SiPEvent, IntValue, No, AlterNovicePeriod, AlterNovicePeriod) \
    X(81, ALTER_NOVICE_UNTIL, SiPnEvent, IntValueNumber, No, AlterNoviceUntil, AlterNoviceUntil) \
    X(82, ALTER_NOVICE_QUANTITY, SiPEvent, IntValue, No, AlterNoviceQuantity, AlterNoviceQuantity) \
    X(83, ALTER_NOVICE_NATION, SiPEvent, IntValue, No, AlterNoviceNation, AlterNoviceNation) \
    X(84, ALTER_EDGE_PLAYER, SiPEvent, IntValue, No, AlterEdgePlayer, AlterEdgePlayer) \
    X(85, ALTER_SCENARIO_STRING, SSEvent, Text, No, AlterScenarioString, AlterScenarioString) \
    X(86, ALTER_LABEL_STRING, SSEvent, Text, No, AlterLabelString, AlterLabelString)
// clang-format on

// The hook return types: an answering hook answers a walk answer by name, never a bare number.
#define KS_HOOK_RET_Yes WalkAnswerName
// A No hook returns nothing, so the dispatcher has to supply a number itself, which KS_RESULT_No
// does. Moving an event from No to Yes changes the return type of its hooks in CSpell, and
// existing overrides stop compiling until they return a WalkAnswerName.
#define KS_HOOK_RET_No void

// Hook declarations by shape (inside CSpell).
#define KS_HOOK_DECL_None(R, O, W) virtual R O();
// R is the return type, O the hook and W the own hook. A shape with a single hook must leave W
// out: the table gives the same name for both, and declaring one function twice in a class does
// not compile. ON_ENCHANT becomes virtual void OnEnchant(CSpell* spell);
#define KS_HOOK_DECL_Spell(R, O, W) virtual R O(CSpell* spell);
#define KS_HOOK_DECL_SpellList(R, O, W) virtual R O(CSpell* spell, CStringList* reasons);
#define KS_HOOK_DECL_Square(R, O, W) virtual R O(CSquare* square);
// KS_CALL_GroupSquare checks for a living minion in the group just before it calls this hook, so a
// body starts with a group that still has one.
#define KS_HOOK_DECL_GroupSquare(R, O, W) virtual R O(CGroup* group, CSquare* square);
#define KS_HOOK_DECL_Groups(R, O, W) virtual R O(CGroup* first, CGroup* second);
#define KS_HOOK_DECL_Structure(R, O, W) virtual R O(CRecruitFactory* structure);
// ON_HOP_OFF_BOARD and ON_HOP_ON_BOARD use this shape although they are raised with an SNoEvent.
// SNoEvent::Extend has to add the minion first, since the shape accepts an SCrEvent only.
#define KS_HOOK_DECL_Minion(R, O, W) virtual R O(YDCreature* minion);
#define KS_HOOK_DECL_Round(R, O, W) virtual R O(int round);
// number is a copy, so a hook cannot change the amount through it. ALTER_DAMAGE_TAKEN hands out a
// pointer for that.
#define KS_HOOK_DECL_MinionNumber(R, O, W) virtual R O(YDCreature* minion, int number);
// first comes from the record's m_second and second from its m_minion; mind this when adding a
// raiser or a record.
#define KS_HOOK_DECL_Minions(R, O, W) virtual R O(YDCreature* first, YDCreature* second);
// The plain hook has no parameters, so a spell elsewhere hears that a recruit would join but not
// which one. Event 8 becomes virtual WalkAnswerName OnPlanRecruitJoinGroup(); and virtual
// WalkAnswerName OnOwnPlanRecruitJoinGroup(YDCreature* member);
#define KS_HOOK_DECL_JoinGroup(R, O, W)                                                                      \
    virtual R O();                                                                                           \
    virtual R W(YDCreature* member);
// The own hook needs no parameter, because the dying minion is the one the spell sits on; the
// other hook has to be told which it is.
#define KS_HOOK_DECL_Dying(R, O, W)                                                                          \
    virtual R O(YDCreature* minion);                                                                         \
    virtual R W();
// One delivery calls just one of the two, so a spell that must react both to the death of its own
// minion and to that of others has to override both. The killer comes first in each.
#define KS_HOOK_DECL_Dies(R, O, W)                                                                           \
    virtual R O(YDCreature* killer, YDCreature* dead);                                                       \
    virtual R W(YDCreature* killer);
// value points at the raiser's own int, so each hook works on what the earlier ones left and the
// order counts. From 10, a hook adding 2 and then one doubling give 24; the other way round they
// give 22.
#define KS_HOOK_DECL_Value(R, O, W)                                                                          \
    virtual R O(YDCreature* minion, int* value);                                                             \
    virtual R W(int* value);
// Takes the same parameters as the first hook of Value but has no own form. A spell on the minion
// itself gets this hook too, and must compare minion if the difference matters to it.
#define KS_HOOK_DECL_Owner(R, O, W) virtual R O(YDCreature* minion, int* playerIndex);
// The own form drops the minion but keeps player, which a spell cannot tell from where it sits.
// The result is written to *visible in both.
#define KS_HOOK_DECL_Visibility(R, O, W)                                                                     \
    virtual R O(CPlayer* player, YDCreature* minion, int* visible);                                          \
    virtual R W(CPlayer* player, int* visible);
// W leaves out the victim, which is the minion the spell sits on, and keeps the attacker. damage
// is changed in place, while flags is a copy of the record's m_number.
#define KS_HOOK_DECL_Damage(R, O, W)                                                                         \
    virtual R O(YDCreature* attacker, YDCreature* victim, int* damage, int flags);                           \
    virtual R W(YDCreature* attacker, int* damage, int flags);
#define KS_HOOK_DECL_Bot(R, O, W) virtual R O(YDCreature* minion, bool* bot);
#define KS_HOOK_DECL_MoveDescript(R, O, W) virtual R O(YDCreature* minion, MoveDescript* descript);
// algorithm points at the caller's pointer. A hook chooses another algorithm by writing
// *algorithm, and a later hook can replace that choice; assigning to algorithm itself changes
// nothing outside the hook.
#define KS_HOOK_DECL_TargetAlgorithm(R, O, W)                                                                \
    virtual R O(YDCreature* minion, BCustomTargetAlgorithm** algorithm);
#define KS_HOOK_DECL_PriorityAlgorithm(R, O, W)                                                              \
    virtual R O(YDCreature* minion, BPriorityAlgorithm** algorithm);
// The hooks share one string. Appending keeps what earlier hooks wrote, while assigning throws it
// away.
#define KS_HOOK_DECL_Text(R, O, W) virtual R O(std::string* text);
// manaKind is a copy of the record's m_number. A hook meant for one kind must test it, or it
// changes the amount for whichever kind is asked about.
#define KS_HOOK_DECL_Mana(R, O, W) virtual R O(CPlayer* player, int* amount, int manaKind);
#define KS_HOOK_DECL_Cost(R, O, W) virtual R O(CSpellCost* cost);
#define KS_HOOK_DECL_PlayerCost(R, O, W) virtual R O(CPlayer* player, CSpellCost* cost);
// spell comes from the record, while the spell whose hook runs is this; the two need not be the
// same.
#define KS_HOOK_DECL_SpellCost(R, O, W) virtual R O(CSpell* spell, CSpellCost* cost);
// Unlike Value, this shape takes an SiPEvent just as it was raised, with no minion added, so the
// hook is not told of one.
#define KS_HOOK_DECL_IntValue(R, O, W) virtual R O(int* value);
// number is a further input passed by value; a result goes back through *value only.
#define KS_HOOK_DECL_IntValueNumber(R, O, W) virtual R O(int* value, int number);

// Whether a shape has an own hook beside the other one.
#define KS_HOOK_HASOWN_None 0
// KS_EVENT_INFO reads these and puts the own hook's name in an event's row only for a 1. A new
// shape needs a line here as well as its KS_HOOK_DECL_, KS_ACCEPTS_ and KS_CALL_ macros, because
// the shape's name is pasted on to each prefix and a missing one does not compile.
#define KS_HOOK_HASOWN_Spell 0
#define KS_HOOK_HASOWN_SpellList 0
#define KS_HOOK_HASOWN_Square 0
#define KS_HOOK_HASOWN_GroupSquare 0
#define KS_HOOK_HASOWN_Groups 0
#define KS_HOOK_HASOWN_Structure 0
#define KS_HOOK_HASOWN_Minion 0
#define KS_HOOK_HASOWN_Round 0
#define KS_HOOK_HASOWN_MinionNumber 0
#define KS_HOOK_HASOWN_Minions 0
// A 1 has to go with a KS_HOOK_DECL_ that declares W, as those of JoinGroup, Dying, Dies, Value,
// Visibility and Damage do. A wrong digit still compiles, but the event's row then reports its
// hooks wrongly.
#define KS_HOOK_HASOWN_JoinGroup 1
#define KS_HOOK_HASOWN_Dying 1
#define KS_HOOK_HASOWN_Dies 1
#define KS_HOOK_HASOWN_Value 1
// Stays 0 although the hook takes a minion and a value as Value's does: with a 1, the row of
// ALTER_OWNER would list AlterOwner a second time as an own hook.
#define KS_HOOK_HASOWN_Owner 0
#define KS_HOOK_HASOWN_Visibility 1
#define KS_HOOK_HASOWN_Damage 1
#define KS_HOOK_HASOWN_Bot 0
#define KS_HOOK_HASOWN_MoveDescript 0
#define KS_HOOK_HASOWN_TargetAlgorithm 0
#define KS_HOOK_HASOWN_PriorityAlgorithm 0
#define KS_HOOK_HASOWN_Text 0
#define KS_HOOK_HASOWN_Mana 0
#define KS_HOOK_HASOWN_Cost 0
#define KS_HOOK_HASOWN_PlayerCost 0
#define KS_HOOK_HASOWN_SpellCost 0
// Value has a 1 and this a 0 although events of both are raised with an SiPEvent; the shape
// decides, not the record.
#define KS_HOOK_HASOWN_IntValue 0
#define KS_HOOK_HASOWN_IntValueNumber 0

// Inside the CSpell class: the hooks of every event.
#define KS_DECLARE_SPELL_HOOK(num, NAME, record, shape, answers, hook, own)                                  \
    KS_HOOK_DECL_##shape(KS_HOOK_RET_##answers, hook, own)
// Expands to all the declarations in table order, so the access in force at the place of use holds
// for every hook, and the types they name must be declared before it. The parts are found by
// pasting: ALTER_FLYING has No and Value, which give KS_HOOK_RET_No (void) and KS_HOOK_DECL_Value,
// and so AlterFlying and AlterOwnFlying.
#define KS_DECLARE_SPELL_HOOKS KS_SPELL_EVENTS(KS_DECLARE_SPELL_HOOK)
