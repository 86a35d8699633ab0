/*
 * Builds the trace text for spells and writes it to the log. DescribeSpell makes the text for one
 * spell; the line and list writers add their surroundings and fall back to AttachedTarget when
 * given no target function.
 */
#include "kestrane/spells/_base/spell_trace.h"

#include <iomanip>
#include <sstream>

#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_node.h"
#include "pombrel/ptlog/logstream.h"

std::string DescribeSpell(const CSpell* spell, SpellTargetFunction target) {
    // A null spell prints as id 0 with an empty name, but the target function is still called with
    // it and must accept null. The width pads and never cuts: 7 takes four characters, 12345 takes
    // five.
    std::ostringstream os;
    os << '(' << static_cast<const void*>(spell) << ' ' << std::setw(4) << (spell ? spell->GetId() : 0) << ' '
       << (spell ? spell->GetName() : std::string()) << ')';
    if (target) {
        os << " @";
        PrintTarget(os, target(spell));
    }
    return os.str();
}

void LogSpellLine(const char* prefix, const CSpellNode* node, const CSpell* spell,
                  const std::string& playerName, SpellTargetFunction target) {
    Log(kLogInfo) << prefix << playerName << ": " << static_cast<const void*>(node)
                  << DescribeSpell(spell, target ? target : &AttachedTarget) << std::endl;
}

void LogSpellList(const std::string& name, const CSpellNode* first, SpellTargetFunction target) {
    Log(kLogInfo) << name << ": {" << std::endl;
    // Nodes without a spell are passed over, so an empty list prints only its braces.
    for (const CSpellNode* n = first; n; n = n->GetNext(true, false))
        if (n->GetSpell())
            Log(kLogInfo) << "  " << DescribeSpell(n->GetSpell(), target ? target : &AttachedTarget)
                          << std::endl;
    Log(kLogInfo) << "}" << std::endl;
}

void WriteJournalLine(const char* tag, const std::string& body) {
    Log(kLogInfo) << ":kernel " << tag << " :" << body << std::endl;
}
