// The pre-made helpers: the helpers that every card set and the game's entities share, registered in the
// helper registry of the spell factory. Those without behaviour of their own are bare chains of layers.
#pragma once

#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/bot_layers.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"

// Level + 1, once per minion: the training reward.
using HTrained = THelper<
    4106, 0,
    TOneId<4106,
           TAlterFixed<16, 1, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>>;
// Level, or maximum hit points, + the helper's quantity.
using HLevelByQuantity = THelper<
    4111, 0,
    TAlterCalc<16, SAddNData, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;
using HMaxHpByQuantity = THelper<
    4256, 0,
    TAlterCalc<32, SAddNData, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;
// The minion swims.
using HSwims =
    THelper<4121, 0,
            TTerrainWalk<kWalkSwimming, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
// The group of the minion, or the whole group, cannot move.
using HCantMove = THelper<4253, 0, TCantMove<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
using HGroupCantMove =
    THelper<4254, 0, TCantMove<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>;
// A monster group withdraws from combat round 3 on.
using HWithdrawRound3 =
    THelper<4266, 0,
            TWithdrawInRound<3, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetMonsterGroup>>>;
// The group withdraws from the whole battle, without a card, and the helper goes when the battle ends.
using HWithdrawBattle = THelper<
    4267, 0,
    TWithdrawNoZoom<TWhileFighting<ESpell<CInfectiousCreatureSpell, kSpellTypeConjuration, kTargetGroup>>>>;
// Missile damage taken - 2; damage from attackers that cannot fly - 1.
using HMissileArmor =
    THelper<4269, 0, TAlterDamageTaken<2, -2, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;
using HGroundArmor = THelper<4270, 0,
                             TAlterDamageIf<-1, THasWalk<kWalkFlying, 0>,
                                            ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>>;
// The group's automatic movement is suspended.
using HSuspendBot =
    THelper<4260, 0, TSuspendBot<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>;
// Inspecting a minion of the group shows the helper's art card.
using HInspectionArt =
    THelper<4264, 0, TCardArt<ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>;
// The marker that lets groups of summoned monsters merge: no behaviour beyond its id.
using HMergeMarker = THelper<4244, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>;

// Registers the pre-made helpers in their order.
void RegisterPreHelpers();
// The merge marker, which the game's groups look for by id.
void RegisterMergeMarkerHelper();
