/*
 * Keeps monster definitions and movement descriptions by id, and turns a summoning spell into a
 * group of monsters. Definitions are entered at run time, while the movement table is filled from
 * the rows below on first use. CreateMonsterGroup looks up a definition, makes or takes a group,
 * then builds each monster, casts its own spells on it and adds it to the group. Spells meant for
 * the whole group wait until all the monsters are in.
 */
#include "kestrane/entities/monster_defs.h"

#include <map>
#include <set>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/core/settings.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

struct SMoveRow {
    int id;
    MoveDescript move;
};

// GetMoveDesc asks the monster table first, so a row here is not reached while a monster is
// registered under the same id.
const SMoveRow kMoves[] = {
    {433,
     {.m_spare = -1,
      .m_moveRange = 1,
      .m_preyKinds = 3,
      .m_hostility = 1,
      .m_largestPrey = 8,
      .m_priorityRule = 3,
      .m_huntRange = 8,
      .m_huntStyle = 1}}, // SRenegades
    {456,
     {.m_spare = -1,
      .m_moveRange = 0,
      .m_preyKinds = 1,
      .m_hostility = 1,
      .m_largestPrey = 8,
      .m_priorityRule = 3,
      .m_huntRange = 3,
      .m_huntStyle = 0}}, // SCitizensMilitia
    {510,
     {.m_spare = -1,
      .m_moveRange = 1,
      .m_preyKinds = 3,
      .m_hostility = 1,
      .m_largestPrey = 8,
      .m_priorityRule = 3,
      .m_huntRange = 8,
      .m_huntStyle = 1}}, // SCessaoRift
    {558,
     {.m_spare = -1,
      .m_moveRange = 1,
      .m_preyKinds = 3,
      .m_hostility = 1,
      .m_largestPrey = 8,
      .m_priorityRule = 3,
      .m_huntRange = 8,
      .m_huntStyle = 3}}, // SRakshasa
    {891,
     {.m_spare = -1,
      .m_moveRange = 1,
      .m_preyKinds = 3,
      .m_hostility = 1,
      .m_largestPrey = 0,
      .m_priorityRule = 3,
      .m_huntRange = 8,
      .m_huntStyle = 3}}, // SNarhuha
    {908,
     {.m_spare = -1,
      .m_moveRange = 1,
      .m_preyKinds = 3,
      .m_hostility = 1,
      .m_largestPrey = 8,
      .m_priorityRule = 3,
      .m_huntRange = 8,
      .m_huntStyle = 1}}, // SDevolution
    {1056,
     {.m_spare = -1,
      .m_moveRange = 0,
      .m_preyKinds = 3,
      .m_hostility = 1,
      .m_largestPrey = 8,
      .m_priorityRule = 9,
      .m_huntRange = 3,
      .m_huntStyle = 0}}, // SAppealToHope
    {1075,
     {.m_spare = 2,
      .m_moveRange = 1,
      .m_preyKinds = 3,
      .m_hostility = 1,
      .m_largestPrey = 8,
      .m_priorityRule = 3,
      .m_huntRange = 5,
      .m_huntStyle = 0}}, // SSmellTheRoses
    {4214,
     {.m_spare = -1,
      .m_moveRange = 1,
      .m_preyKinds = 3,
      .m_hostility = 1,
      .m_largestPrey = 0,
      .m_priorityRule = 3,
      .m_huntRange = 12,
      .m_huntStyle = 3}}, // helper 4214 of card 544
    {4310,
     {.m_spare = -1,
      .m_moveRange = 1,
      .m_preyKinds = 3,
      .m_hostility = 1,
      .m_largestPrey = 0,
      .m_priorityRule = 3,
      .m_huntRange = -1,
      .m_huntStyle = 3}}, // HExile
};

// Entries keep their address while the table grows, so a definition handed out stays valid.
std::map<int, MonsterDefn>& MonsterTable() {
    // Built on the first call, so registration code may run before main, whatever the order in
    // which static objects are set up.
    static std::map<int, MonsterDefn> table;
    return table;
}

// Grows only by the default entry under key 0.
std::map<int, MoveDescript>& MoveTable() {
    static std::map<int, MoveDescript> table = [] {
        std::map<int, MoveDescript> t;
        // emplace keeps the first entry, so a second row with the same id would be ignored.
        for (const SMoveRow& row : kMoves)
            t.emplace(row.id, row.move);
        return t;
    }();
    return table;
}

} // namespace

const MonsterDefn* FindMonsterDefn(int id) {
    const auto& table = MonsterTable();
    auto it = table.find(id);
    return it != table.end() ? &it->second : nullptr;
}

const MoveDescript* GetMoveDesc(int id) {
    if (const MonsterDefn* defn = FindMonsterDefn(id))
        return &defn->m_move;
    auto& table = MoveTable();
    if (auto it = table.find(id); it != table.end())
        return &it->second;
    // A card whose data lacks a description still plays (its group does not hunt); one line per id is
    // enough to find it, not one box per turn.
    static std::set<int> reported;
    // insert reports true only the first time an id is seen, which keeps the log to one line per
    // id.
    if (reported.insert(id).second)
        Log(kLogFailure) << GetMessageText("CantFindMoveDesc") << ' ' << id << '.' << std::endl;
    // The first miss creates the default entry under key 0 and later misses return that same
    // entry. From then on MoveDescTableIds lists 0, and a lookup of id 0 finds it without a log
    // line.
    return &table.try_emplace(0).first->second;
}

std::vector<int> MonsterTableIds() {
    std::vector<int> ids;
    for (const auto& [id, defn] : MonsterTable())
        ids.push_back(id);
    return ids;
}

// An existing entry is overwritten in place: pointers handed out earlier stay valid but show the
// new numbers.
void RegisterMonsterDefn(int id, const MonsterDefn& defn) {
    MonsterTable()[id] = defn;
}

// Copies whole definitions, since a registration inside the scope may overwrite the entries
// themselves.
SMonsterTableScope::SMonsterTableScope() {
    for (const auto& [id, defn] : MonsterTable())
        m_saved.push_back({id, defn});
}

// Rows that were there before keep their place, so that a definition handed out before the scope stays valid.
SMonsterTableScope::~SMonsterTableScope() {
    std::map<int, MonsterDefn> saved;
    for (const SMonsterRow& row : m_saved)
        saved.emplace(row.id, row.defn);
    std::map<int, MonsterDefn>& table = MonsterTable();
    // With 1 and 2 saved and 7 added since, 7 is erased and 1 and 2 get their old values back by
    // assignment. Clearing and refilling the table would move them. Pointers to rows added inside
    // the scope end here.
    std::erase_if(table, [&saved](const auto& entry) { return saved.count(entry.first) == 0; });
    for (const auto& [id, defn] : saved)
        table[id] = defn;
}

std::vector<int> MoveDescTableIds() {
    std::vector<int> ids;
    for (const auto& [id, move] : MoveTable())
        ids.push_back(id);
    return ids;
}

namespace {

// A group spell of a new group. A group made off the board (one that waits there for its spell) can take no
// enchantment, which only a group on the board can: every minion is given its copy as the enchantment would
// have given it.
void CastGroupSpellOnNewGroup(YDCreatureSpell* groupSpell, CGroup* group, CSpell* source) {
    // No square at all takes the ordinary cast too; only a square off the board needs the path
    // below.
    const CSquare* square = group->GetSquare();
    if (!square || square->IsOnBoard()) {
        CastSpellOnGroup(groupSpell, group, source, 0);
        return;
    }
    // The spell's identity, group and square are filled in first, because the minions get their
    // copies from it in the last step.
    groupSpell->SetForced(true);
    groupSpell->CopyIdentityFrom(source);
    groupSpell->SetGroup(group);
    groupSpell->SetSquare(group->GetSquare());
    group->InfectMinions(groupSpell, kCastForced | kCastOnStructure | kCastOnGroupSquare, group, nullptr);
}

} // namespace

// Without spellCounts each monster gets all the listed spells; with it the list is dealt out in
// order, a count per monster. Infectious spells are held back in both cases and cast once on the
// finished group.
CGroup* CreateMonsterGroup(CSpell* spell, int seed, const std::vector<int>& ids,
                           const std::vector<YDCreatureSpell*>& spells, const char* name,
                           const MonsterDefn* defn, int artId, int spriteId,
                           const std::vector<int>* spellCounts, CGroup* group) {
    // ids must not be empty, as its front is read below.
    if (!KS_CHECK(spell != nullptr && !ids.empty()))
        return nullptr;
    CPlayer* controller = spell->GetController();
    CSquare* square = spell->GetSquare();
    // A definition given by the caller holds for the leading run of equal ids; the table is read
    // again only where the id changes.
    if (!defn)
        defn = FindMonsterDefn(ids.front());
    if (!KS_CHECK(defn != nullptr))
        return nullptr;
    // A group passed in is used as it stands: the definition's kind is not consulted and no square
    // is given to it here.
    if (!group) {
        switch (defn->m_groupKind) {
        case -1:
            KS_FAIL("monster group kind -1");
            return nullptr;
        // Kind 1 passes the square a second time, as what to guard; the default case, for kinds
        // such as 0, 2 and 3, passes null there. Kind 4 gets no movement description, since its
        // player moves it.
        case 1:
            group = new CGroup(controller, square, defn->m_move, seed, square);
            break;
        case 4:
            group = new CGroup(controller, square);
            break;
        default:
            group = new CGroup(controller, square, defn->m_move, seed, nullptr);
            break;
        }
        if (square)
            square->AddGroup(group);
    }
    const std::string monsterName = name ? std::string(name) : spell->GetName();
    const int art = artId != 0 ? artId : spell->GetArtId();
    // Without a sprite id the card's own art id is used, even when the caller gave another artId.
    const int sprite = spriteId != 0 ? spriteId : spell->GetArtId();
    size_t nextSpell = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        // For ids 9, 9, 12 the table is read at the third monster only.
        if (i > 0 && ids[i] != ids[i - 1]) {
            defn = FindMonsterDefn(ids[i]);
            if (!KS_CHECK(defn != nullptr))
                return nullptr;
        }
        // The monster knows its group from here on but joins the group's list only at AddMinion,
        // after its spells are cast.
        auto* minion =
            new COtherCreature(controller, group, defn->m_stats, defn->m_house, monsterName, art, sprite);
        size_t first = 0;
        size_t last = spells.size();
        // With counts 2 and 1 over three spells, the first monster takes spells 0 and 1, the
        // second takes 2, and a third takes none. The minimum keeps counts that add up to too much
        // within the list.
        if (spellCounts) {
            first = nextSpell;
            last = std::min(spells.size(),
                            first + static_cast<size_t>(i < spellCounts->size() ? (*spellCounts)[i] : 0));
            nextSpell = last;
        }
        for (size_t s = first; s < last; ++s) {
            YDCreatureSpell* listed = spells[s];
            // An infectious spell still uses up a place in its monster's count.
            if (!KS_CHECK(listed != nullptr) || listed->IsInfectious())
                continue;
            CSpell* bound = listed;
            // One spell object is bound to one minion. The first monster takes the listed objects
            // and later ones get new spells of the same id; with counts each listed spell has a
            // single taker, so no new ones are needed.
            if (i > 0 && !spellCounts) {
                bound = CreateSpellOrHelper(listed->GetId(), listed->GetController());
                if (!KS_CHECK(bound != nullptr))
                    continue;
                // Carried over so that the new spell agrees with the listed one on whether it
                // stands for a card.
                bound->SetHasCard(listed->HasCard());
            }
            bound->SetCreature(minion);
            bound->SetSeed(seed);
            CastSpellOnMinion(bound, minion, spell, 0);
        }
        if (!group->AddMinion(minion, -1)) {
            // A full group: the monster never reaches the board.
            minion->Bury();
        }
    }
    // Runs after the loop, so that the spell meets all the group's monsters.
    for (YDCreatureSpell* listed : spells) {
        if (listed && listed->IsInfectious()) {
            listed->SetSeed(seed);
            CastGroupSpellOnNewGroup(listed, group, spell);
        }
    }
    // A debugging switch: a setting containing the letter c turns the trace on, and the empty
    // default leaves it off.
    if (GetRegistryStore().GetString("Debug", "MoveCostMapper", "").find('c') != std::string::npos)
        group->SetMoveCostTrace(true);
    group->UpdateSprite(2);
    return group;
}

CGroup* CreateMonsterGroupOf(CSpell* spell, int seed, int id, const std::vector<YDCreatureSpell*>& spells,
                             int count, const char* name, const MonsterDefn* defn, int artId, int spriteId,
                             const std::vector<int>* spellCounts, CGroup* group) {
    // A negative count becomes 0, since converted to size_t it would ask for a huge list. Zero
    // copies give an empty list, for which CreateMonsterGroup returns null.
    return CreateMonsterGroup(spell, seed, std::vector<int>(static_cast<size_t>(std::max(count, 0)), id),
                              spells, name, defn, artId, spriteId, spellCounts, group);
}
