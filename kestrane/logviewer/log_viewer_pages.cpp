/*
 * Holds the viewer's page values and owns the engine that fills them, so calls run both ways.
 * Opening a log clears the old state and starts the engine reading; the replay calls go back
 * through the engine to whichever game it currently remembers. That game is looked up afresh on
 * each call and never kept here.
 */
#include "kestrane/logviewer/log_viewer_pages.h"

#include "kestrane/msgfactory/kio_records.h"
#include "pombrel/ptlog/assertion.h"

CLogViewerPages::CLogViewerPages() : m_engine(std::make_unique<CLogViewer>(*this)) {}

CLogViewerPages::~CLogViewerPages() = default;

void CLogViewerPages::ResetAll() {
    // Reset is not documented to drop the game, so it is forgotten separately; replay calls then
    // return false until SetUpGame runs again.
    m_engine->ForgetGame();
    m_engine->Reset();
    m_folder.clear();
    m_fileName.clear();
    m_logTime.clear();
    m_gameChannel.clear();
    m_mapKind.clear();
    m_gameKind.clear();
    m_challengeState.clear();
    m_clockText.clear();
    m_seed = 0;
    // The players and the login live in the engine but outlast its Reset, so they are emptied
    // here.
    m_engine->GetPlayer(0)->Clear();
    m_engine->GetPlayer(1)->Clear();
    m_turn = 1;
    m_targetTurn = 0;
    m_result.clear();
    m_reportText.clear();
    m_serverPort.clear();
    m_serverHost.clear();
    m_serverVersion.clear();
    m_motd.clear();
    m_ready = 0;
    m_engine->GetLogin().Clear();
}

bool CLogViewerPages::Open(const std::string& path) {
    ResetAll();
    // The separator stays with the folder: "logs/a.log" gives "logs/" and "a.log", "C:a.log" gives
    // "C:" and "a.log", and a bare "a.log" gets "./".
    const size_t cut = path.find_last_of("/:");
    m_folder = cut == std::string::npos ? "./" : path.substr(0, cut + 1);
    m_fileName = cut == std::string::npos ? path : path.substr(cut + 1);
    return m_engine->SnoopLog();
}

namespace {
// A replay call the game refused is reported; its answer goes back unchanged.
bool Checked(int answer) {
    PT_CHECK(answer != 0);
    return answer != 0;
}
} // namespace

bool CLogViewerPages::RunClock(int side, uint32_t time, int value) {
    ILogReplayGame* game = m_engine->Game();
    if (!game)
        return false;
    // Time and value travel as one text, so 1500 and 2 become "1500 2".
    game->RunClock(side, std::to_string(time) + " " + std::to_string(value));
    return true;
}

bool CLogViewerPages::ReplayAddCard(const SKioAddCard& record) {
    ILogReplayGame* game = m_engine->Game();
    if (!game)
        return false;
    game->ReplayChat(record);
    return true;
}

bool CLogViewerPages::ReplayCast(const SKioCastPotent& record) {
    ILogReplayGame* game = m_engine->Game();
    // The && stops before Checked when there is no game, so only a real refusal, an answer of 0,
    // is reported.
    return game && Checked(game->ReplayCast(record));
}

bool CLogViewerPages::ReplayTrainMana(const SKioTrainMana& record) {
    ILogReplayGame* game = m_engine->Game();
    return game && Checked(game->ReplayTrainAtKeep(record));
}

bool CLogViewerPages::ReplayTrainRecruit(const SKioTrainRecruit& record) {
    ILogReplayGame* game = m_engine->Game();
    return game && Checked(game->ReplayTrainAt(record));
}

bool CLogViewerPages::ReplayMove(const SKioMoveGroup& record) {
    ILogReplayGame* game = m_engine->Game();
    return game && Checked(game->ReplayMove(record));
}

bool CLogViewerPages::ReplayChooseMana(const SKioChooseMana& record) {
    ILogReplayGame* game = m_engine->Game();
    return game && Checked(game->ReplayChooseMana(record));
}
