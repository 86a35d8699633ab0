// The text forms in which spells and minions appear in trace lines.
#pragma once

#include <string>

#include "kestrane/spells/_interface/game_fwd.h"

// Where a spell is: the target a trace names beside it.
using SpellTargetFunction = CSpellTarget* (*)(const CSpell*);

// "(<address> <id in four characters> <name>)", and " @" with the target when a function is given.
std::string DescribeSpell(const CSpell* spell, SpellTargetFunction target);
// "<prefix><player>: <node><description>" at level 5 (the caller checks the "_LogSpell" switch).
void LogSpellLine(const char* prefix, const CSpellNode* node, const CSpell* spell,
                  const std::string& playerName, SpellTargetFunction target = nullptr);
// "<name>: {", one line per spell from the node on (removed nodes skipped), "}".
void LogSpellList(const std::string& name, const CSpellNode* first, SpellTargetFunction target = nullptr);
// A record of the game's journal at level 5: "<stamp>:kernel <TAG> :<body>".
void WriteJournalLine(const char* tag, const std::string& body);
