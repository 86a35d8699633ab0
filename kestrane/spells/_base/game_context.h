// Everything of one game that the spells and the board share beyond the board itself: the faces of its
// kernel and presenter, the game's random generator, the instance counters, the off-board square, the live
// group walks, the animating groups, the visit stamps of the region search, the trace switches and the
// assay. Every game object reaches it through the object it belongs to (a spell target knows its game),
// never through a process-wide "current game", so that two games (a red and a blue kernel in one test
// process) never see each other.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "kestrane/spells/_base/spell_assay.h"
#include "kestrane/spells/_interface/game_fwd.h"

class IKSKernel;
class IKSUI;
namespace plat {
class Archive;
class Serializable;
} // namespace plat
class IArrivalRules;
class IEntityLinks;
class YDRandomizer;
namespace PT {
class INinjaManager;
}

// The developer trace switches of the Debug section, read when a game is set up.
struct STraceSwitches {
    bool logRefCount = false;
    bool logDIB = false;
    bool logChatDisplay = false;
    bool logMinion = false;
    bool logSpell = false;
    bool logFlood = false;
    bool logAssay = false;
    bool logRescribe = false;
};

// Visit stamps of the connected-region search: a 12 by 12 grid and the current stamp.
class SVisitStamps {
public:
    SVisitStamps() { m_cells.fill(0); }
    // A new search: the next stamp (the grid starts over when the stamps run out).
    void NewSearch();
    void Mark(int x, int y);
    // Inside the grid and marked by the current search.
    bool IsVisited(int x, int y) const;
    int Stamp() const { return m_stamp; }

private:
    static bool Inside_(int x, int y) { return x >= 0 && x < 12 && y >= 0 && y < 12; }
    std::array<int, 144> m_cells;
    int m_stamp = 1;
};

class CGameContext {
public:
    CGameContext();
    ~CGameContext();
    CGameContext(const CGameContext&) = delete;
    CGameContext& operator=(const CGameContext&) = delete;

    // Back to the state of a game that is just being set up: counters from 0, flags off, lists empty, the
    // assay off and empty, the generator gone. The faces and seams stay.
    void ResetForNewGame();

    // The kernel and presenter of the game (the presenter may be absent: nothing is shown then).
    IKSKernel* Kernel() const { return m_kernel; }
    void SetKernel(IKSKernel* kernel) { m_kernel = kernel; }
    IKSUI* UI() const { return m_ui; }
    void SetUI(IKSUI* ui) { m_ui = ui; }

    // The rules with which arriving groups settle on a square (group moves, group precedence, leaping).
    IArrivalRules* Arrivals() const { return m_arrivals; }
    void SetArrivals(IArrivalRules* rules) { m_arrivals = rules; }

    // How the spells reach the board's entities, which stand above them (null until the kernel sets it).
    const IEntityLinks* EntityLinks() const { return m_entityLinks; }
    void SetEntityLinks(const IEntityLinks* links) { m_entityLinks = links; }

    // The game-option manager the rules ask (the program's current one unless a game installs its own).
    PT::INinjaManager* Options() const;
    void SetOptions(PT::INinjaManager* options) { m_options = options; }

    // The game's shared generator; a game without a seed yet draws from one seeded with 0.
    YDRandomizer& Random();
    void SeedRandom(uint32_t seed);
    bool HasRandom() const { return m_random != nullptr; }

    // Instance numbers: each new object takes the counter plus one.
    int NextMinionNumber() { return ++m_minionCount; }
    int LastMinionNumber() const { return m_minionCount; }
    // A minion given a number explicitly raises the counter to it, never lowers it.
    void RaiseMinionNumber(int number);
    void SetLastMinionNumber(int number) { m_minionCount = number; }
    int NextGroupNumber() { return ++m_groupCount; }
    int LastGroupNumber() const { return m_groupCount; }
    void SetLastGroupNumber(int number) { m_groupCount = number; }
    int NextSpellNumber() { return ++m_spellCount; }
    int LastSpellNumber() const { return m_spellCount; }
    void SetLastSpellNumber(int number) { m_spellCount = number; }
    // The order in which spells were carried out (ties between spells are broken by it).
    int NextCastNumber() { return ++m_castCount; }
    // The ids of spell references: every spell made on this client takes the next. They only name a spell
    // in its owner's orders, so the two clients' counters need not agree.
    uint32_t NextSpellRefId() { return ++m_spellRefCount; }

    // The round of the battle being fought (0 while none is): minions read their weapon by it.
    int CombatRound() const { return m_combatRound; }
    void SetCombatRound(int round) { m_combatRound = round; }
    // Whether the battle-step timer runs (so that a pause restarts only a timer that ran).
    bool BattleTimerRunning() const { return m_battleTimerRunning; }
    void SetBattleTimerRunning(bool running) { m_battleTimerRunning = running; }

    // The off-board square on which the groups of minions that left the board stand (owned by the board).
    CSquare* DeadSquare() const { return m_deadSquare; }
    void SetDeadSquare(CSquare* square) { m_deadSquare = square; }

    // The walks over groups' minions that are under way, newest first.
    std::vector<CGroupIter*>& LiveGroupIters() { return m_liveGroupIters; }
    // The groups whose animation is running.
    std::vector<CGroup*>& AnimatingGroups() { return m_animatingGroups; }
    SVisitStamps& VisitStamps() { return m_visitStamps; }

    bool IsCreatingRecruit() const { return m_creatingRecruit; }
    void SetCreatingRecruit(bool on) { m_creatingRecruit = on; }
    bool IsGameClosing() const { return m_gameClosing; }
    void SetGameClosing(bool on) { m_gameClosing = on; }
    bool IsResetting() const { return m_resetting; }
    void SetResetting(bool on) { m_resetting = on; }
    // Guards the cost alterations against a hook that asks for a current cost.
    bool IsAlteringCosts() const { return m_alteringCosts; }
    void SetAlteringCosts(bool on) { m_alteringCosts = on; }

    // The board plays the square animations of terrain changes (a screen that draws them turns it on while
    // a change is laid; off without one).
    bool AnimatesBoard() const { return m_animatesBoard; }
    void SetAnimatesBoard(bool on) { m_animatesBoard = on; }

    // Developer switches that change rules (free casting) count only in a game against no other client.
    bool AllowsDeveloperRules() const { return m_developerRules; }
    void SetDeveloperRulesAllowed(bool on) { m_developerRules = on; }

    const STraceSwitches& Traces() const { return m_traces; }
    void SetTraces(const STraceSwitches& traces) { m_traces = traces; }
    // Reads the eight trace switches of the Debug section; the reference-count trace goes to its owner.
    void ReadLogSwitches();

    CSpellAssay& Assay() { return m_assay; }

    // State a library above keeps for one game (the random card pools of spells/_support/card_pools.h);
    // the context only owns it, and a new game starts without it.
    class SExtension {
    public:
        virtual ~SExtension() = default;
    };
    std::unique_ptr<SExtension>& CardPoolsSlot() { return m_cardPools; }
    // The counters a card class keeps for the players (0 red, 1 blue, 2 neutral), shared by all its copies
    // in this game; a new game starts them at 0.
    std::array<uint32_t, 3>& CardPlayerCounters(int cardId) { return m_cardPlayerCounters[cardId]; }
    void CountSpellEvent(int event) { m_assay.CountSpellEvent(event); }

private:
    IKSKernel* m_kernel = nullptr;
    IKSUI* m_ui = nullptr;
    IArrivalRules* m_arrivals = nullptr;
    const IEntityLinks* m_entityLinks = nullptr;
    PT::INinjaManager* m_options = nullptr;
    std::unique_ptr<YDRandomizer> m_random;
    int m_minionCount = 0;
    int m_groupCount = 0;
    int m_spellCount = 0;
    int m_castCount = 0;
    uint32_t m_spellRefCount = 0;
    int m_combatRound = 0;
    bool m_battleTimerRunning = false;
    CSquare* m_deadSquare = nullptr;
    std::vector<CGroupIter*> m_liveGroupIters;
    std::vector<CGroup*> m_animatingGroups;
    SVisitStamps m_visitStamps;
    bool m_creatingRecruit = false;
    bool m_gameClosing = false;
    bool m_resetting = false;
    bool m_alteringCosts = false;
    bool m_developerRules = false;
    bool m_animatesBoard = false;
    STraceSwitches m_traces;
    CSpellAssay m_assay;
    std::unique_ptr<SExtension> m_cardPools;
    std::map<int, std::array<uint32_t, 3>> m_cardPlayerCounters;
};

// What an archive of the game's state carries besides its bytes (set as the archive's context while it
// is read): the game the objects are read into, and the objects already placed in it, so that a stored
// reference never hands one object to two owners.
class SGameArchiveContext {
public:
    explicit SGameArchiveContext(CGameContext& game);
    ~SGameArchiveContext();
    SGameArchiveContext(const SGameArchiveContext&) = delete;
    SGameArchiveContext& operator=(const SGameArchiveContext&) = delete;

    CGameContext& Game() const { return m_game; }
    // Refuses (plat::ArchiveBadDataError) an object that was placed already, or whose own record is still
    // being read (a chain that names its own head).
    void Place(const void* object, const char* what);
    // An object read and placed that the game has no more use for. The archive could still name it in a
    // later record, so it lives until the reading ends: such a record is then refused as placed twice
    // instead of reaching a deleted object.
    void KeepUntilDone(std::unique_ptr<plat::Serializable> object);
    // Chains of objects read one inside the other (minions of a group) may not nest deeper than this.
    static constexpr int kMaxNesting = 64;
    // One more level of nesting for its lifetime, inside the record of the object (null: of no object);
    // refuses a chain nested too deep.
    class SNesting {
    public:
        SNesting(SGameArchiveContext& context, const void* reading);
        ~SNesting() { m_context.m_reading.pop_back(); }
        SNesting(const SNesting&) = delete;
        SNesting& operator=(const SNesting&) = delete;

    private:
        SGameArchiveContext& m_context;
    };
    // The context of an archive that reads the game's state; plat::ArchiveError when it has none.
    static SGameArchiveContext& Of(plat::Archive& ar);

private:
    CGameContext& m_game;
    std::unordered_set<const void*> m_placed;
    std::vector<std::unique_ptr<plat::Serializable>> m_done;
    std::vector<const void*> m_reading; // one entry per level of nesting
};
