// Names of the game's classes, for headers that only pass pointers around. The game model's classes refer
// to each other in every direction (a spell is a spell target, a target holds spells, a minion marches in
// a group that stands on a square); their headers meet here instead of including one another.
#pragma once

#include <string>
#include <vector>

class CGameContext;
class CSpellTarget;
class CSpellNode;
class CSpell;
class YDCreatureSpell;
class CInfectiousCreatureSpell;
class YDCreature;
class CGroup;
class CDeadGroup;
class CGroupIter;
class CSquare;
class CSquareArray;
class CRuleTarget;
class CWhirlpool;
class CRecruitFactory;
class CKeep;
class CTown;
class CNovice;
class CPlayer;
class COrders;
class CBattle;
class CGameAgent;
class CStrategicMap;
class CGroupBar;
class CDIB;
class CSpellCost;
class SEvent;
struct MoveDescript;
class BCustomTargetAlgorithm;
class BPriorityAlgorithm;

// The reasons list that event hooks may fill (the first entry is shown to the player).
using CStringList = std::vector<std::string>;
