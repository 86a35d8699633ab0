/*
 * Keeps the state that belongs to one game and guards the reading of a stored one. The context
 * hands out its generator and numbers until a reset clears them for the next game. While an
 * archive is read, its context records the objects placed and the records still open, and throws
 * on a repeated or self-containing object.
 */
#include "kestrane/spells/_base/game_context.h"

#include <algorithm>

#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvutilities/randomizer.h"
#include "platform/core/archive.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/lognoun.h"

// Raising the stamp unmarks the whole grid at once, since a cell counts as visited only while it
// holds the current stamp.
void SVisitStamps::NewSearch() {
    if (m_stamp == -1) {
        m_cells.fill(0);
        m_stamp = 1;
        return;
    }
    ++m_stamp;
}

void SVisitStamps::Mark(int x, int y) {
    if (Inside_(x, y))
        m_cells[static_cast<size_t>(y * 12 + x)] = m_stamp;
}

bool SVisitStamps::IsVisited(int x, int y) const {
    return Inside_(x, y) && m_cells[static_cast<size_t>(y * 12 + x)] == m_stamp;
}

// Defined here, where YDRandomizer is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
CGameContext::CGameContext() = default;
CGameContext::~CGameContext() = default;

void CGameContext::ResetForNewGame() {
    m_random.reset();
    m_minionCount = 0;
    m_groupCount = 0;
    m_spellCount = 0;
    m_castCount = 0;
    m_spellRefCount = 0;
    m_combatRound = 0;
    m_liveGroupIters.clear();
    m_animatingGroups.clear();
    m_visitStamps = SVisitStamps();
    m_creatingRecruit = false;
    m_gameClosing = false;
    m_resetting = false;
    m_alteringCosts = false;
    m_assay = CSpellAssay();
    m_cardPools.reset();
    m_cardPlayerCounters.clear();
}

PT::INinjaManager* CGameContext::Options() const {
    return m_options ? m_options : GetNinjaManager();
}

YDRandomizer& CGameContext::Random() {
    if (!m_random)
        m_random = std::make_unique<YDRandomizer>(0);
    return *m_random;
}

// Replaces the generator object, so a reference obtained from Random() earlier must not be used
// afterwards.
void CGameContext::SeedRandom(uint32_t seed) {
    m_random = std::make_unique<YDRandomizer>(seed);
}

void CGameContext::RaiseMinionNumber(int number) {
    if (number > m_minionCount)
        m_minionCount = number;
}

void CGameContext::ReadLogSwitches() {
    auto on = [](const char* name) { return IsOptionSet("Debug", name, 0); };
    m_traces.logRefCount = on("_LogRefCount");
    m_traces.logDIB = on("_LogDIB");
    m_traces.logChatDisplay = on("_LogChatDisplay");
    m_traces.logMinion = on("_LogMinion");
    m_traces.logSpell = on("_LogSpell");
    m_traces.logFlood = on("_LogFlood");
    m_traces.logAssay = on("_LogAssay");
    m_traces.logRescribe = on("_LogRescribe");
    // These two traces are also handed to their owners; SetTraces only stores the switches.
    PT::SetRefCountTrace(m_traces.logRefCount);
    CDIB::SetLogDIB(m_traces.logDIB);
}

SGameArchiveContext::SGameArchiveContext(CGameContext& game) : m_game(game) {}

SGameArchiveContext::~SGameArchiveContext() = default;

void SGameArchiveContext::KeepUntilDone(std::unique_ptr<plat::Serializable> object) {
    if (object)
        m_done.push_back(std::move(object));
}

void SGameArchiveContext::Place(const void* object, const char* what) {
    if (object && std::find(m_reading.begin(), m_reading.end(), object) != m_reading.end())
        throw plat::ArchiveBadDataError(std::string("archive: a ") + what + " is stored inside itself");
    // The insert both tests and records: the first placing succeeds, a second one of the same
    // address throws. Null passes both checks.
    if (object && !m_placed.insert(object).second)
        throw plat::ArchiveBadDataError(std::string("archive: the same ") + what +
                                        " is stored in two places");
}

SGameArchiveContext& SGameArchiveContext::Of(plat::Archive& ar) {
    auto* context = static_cast<SGameArchiveContext*>(ar.Context());
    if (!context)
        throw plat::ArchiveError("archive: the game's state is read only into a game");
    return *context;
}

SGameArchiveContext::SNesting::SNesting(SGameArchiveContext& context, const void* reading)
    : m_context(context) {
    // With 64 levels open the next is refused. The throw comes before the push, so no entry is
    // left behind that a destructor would have to pop.
    if (static_cast<int>(m_context.m_reading.size()) >= kMaxNesting)
        throw plat::ArchiveBadDataError("archive: objects nested deeper than any game holds");
    m_context.m_reading.push_back(reading);
}
