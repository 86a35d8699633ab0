// The test world of the card scenarios: the game's spells registered, cards cast by id the way the game
// casts them, and the small readings the scenarios compare.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orb_test_paths.h"
#include "orbhold/scard/card_set_file.h"

namespace card_test_detail {
// Name -> id of the data rows of data/cards/*.tsv, cards and helpers apart (a helper may carry its card's
// name).
struct SRowIds {
    std::map<std::string, int, std::less<>> cards, helpers;
};
inline const SRowIds& RowIds() {
    static const SRowIds ids = [] {
        SRowIds out;
        std::vector<SCardSetRow> rows;
        for (const auto& entry : std::filesystem::directory_iterator(ORB_SOURCE_DIR "/data/cards")) {
            std::ifstream in(entry.path());
            std::string error;
            if (entry.path().extension() == ".tsv" && !ReadCardSetFile(in, rows, &error))
                ADD_FAILURE() << entry.path() << ": " << error;
        }
        for (const SCardSetRow& row : rows)
            (row.data.defn.id > kLastCardId ? out.helpers : out.cards)[row.data.defn.name] = row.data.defn.id;
        return out;
    }();
    return ids;
}
inline int RowId(const std::map<std::string, int, std::less<>>& ids, std::string_view name) {
    const auto found = ids.find(name);
    if (found != ids.end())
        return found->second;
    ADD_FAILURE() << "no data row names " << name;
    return 0;
}
} // namespace card_test_detail

// The id of the set's card, or helper, that its data row names, so that a scenario plays a card by the name
// its rules text gives; an unknown name fails the test and gives 0.
inline int CardId(std::string_view name) {
    return card_test_detail::RowId(card_test_detail::RowIds().cards, name);
}
inline int HelperId(std::string_view name) {
    return card_test_detail::RowId(card_test_detail::RowIds().helpers, name);
}

struct SCardWorld {
    SGameSpellsScope spells;
    CTestWorld world;

    CSpell* Card(int id, int player = 0) { return CreateSpellById(id, world.Player(player)); }
    CSpell* OnMinion(int id, YDCreature* m, int player = 0) {
        return CastSpellOnMinion(Card(id, player), m, nullptr, 0);
    }
    CSpell* OnGroup(int id, CGroup* g, int player = 0) {
        return CastSpellOnGroup(Card(id, player), g, nullptr, 0);
    }
    CSpell* OnSquare(int id, CPoint cell, int player = 0) {
        return CastSpellOnSquare(Card(id, player), world.Square(cell), nullptr, 0);
    }
    // A battle's start and end as the two sides hear them.
    static void BeginCombat(CGroup* a, CGroup* b) {
        a->SetEnemy(b);
        b->SetEnemy(a);
        a->RaiseEvent(ON_BEGIN_COMBAT);
        b->RaiseEvent(ON_BEGIN_COMBAT);
    }
    static void EndCombat(CGroup* a, CGroup* b) {
        a->RaiseEvent(ON_END_COMBAT);
        b->RaiseEvent(ON_END_COMBAT);
        a->SetEnemy(nullptr);
        b->SetEnemy(nullptr);
    }
    static std::vector<YDCreature*> Minions(CGroup* g) {
        std::vector<YDCreature*> out;
        for (YDCreature* m = g ? g->GetFirstMinion() : nullptr; m; m = m->GetNext())
            out.push_back(m);
        return out;
    }
    static int Carriers(CGroup* g, int id) {
        int n = 0;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            n += m->FindSpell(id) ? 1 : 0;
        return n;
    }
    // How many spells of the id the target carries (FindSpell finds only the first).
    static int SpellsOf(const CSpellTarget* target, int id) {
        int n = 0;
        for (CSpellNode* node = target->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
            n += node->GetSpell()->GetId() == id ? 1 : 0;
        return n;
    }
    static std::vector<int> Wounds(CGroup* g) {
        std::vector<int> out;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            out.push_back(m->GetMaxHitPoints() - m->GetHitPoints());
        return out;
    }
};

// The town squares a hero who arrives on a structure of his player's is tried on: the town's owner, the
// recruits already there (of player 0), and whether he comes.
struct SHeroArrivalCase {
    const char* what;
    int owner;
    int groupSize;
    bool cast;
};
inline constexpr SHeroArrivalCase kHeroArrivalCases[] = {{"own town", 0, 0, true},
                                                         {"own group in the town", 0, 3, true},
                                                         {"nobody's town", -1, 0, true},
                                                         {"the opponent's town", 1, 0, false},
                                                         {"a full square", 0, 8, false}};
