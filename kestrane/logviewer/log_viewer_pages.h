// The log viewer's pages without their window: the fields the engine reads and writes (Setup, Replay,
// Server and Protocol), the engine itself and the replayed game the replay operations go to. The viewer's
// sheet shows these fields; tests and tools drive them directly.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kestrane/logviewer/log_viewer.h"

class CLogViewerPages : public ILogViewer {
public:
    CLogViewerPages();
    ~CLogViewerPages() override;

    // The game window none, the engine reset, every page's fields back to their start.
    void ResetAll();
    // File > Open: resets, takes the file's folder and name and reads to the end of the board set-up.
    bool Open(const std::string& path);

    CLogViewer& Engine() { return *m_engine; }

    // --- ILogViewer ---
    void Refresh() override {
        ++m_refreshes;
        if (m_onRefresh)
            m_onRefresh();
    }
    std::string GetLogPath() override { return m_folder + m_fileName; }
    std::string& LogTime() override { return m_logTime; }
    std::string& GameChannel() override { return m_gameChannel; }
    std::string& MapKind() override { return m_mapKind; }
    std::string& GameKind() override { return m_gameKind; }
    std::string& ChallengeState() override { return m_challengeState; }
    std::string& ClockText() override { return m_clockText; }
    uint32_t& Seed() override { return m_seed; }
    std::string& ServerHost() override { return m_serverHost; }
    std::string& ServerVersion() override { return m_serverVersion; }
    std::string& ServerPort() override { return m_serverPort; }
    int& Ready() override { return m_ready; }
    std::string& Motd() override { return m_motd; }
    int& Turn() override { return m_turn; }
    std::string& Result() override { return m_result; }
    std::string& ReplayText() override { return m_reportText; }
    bool RunClock(int side, uint32_t time, int value) override;
    bool ReplayAddCard(const SKioAddCard& record) override;
    bool ReplayCast(const SKioCastPotent& record) override;
    bool ReplayTrainMana(const SKioTrainMana& record) override;
    bool ReplayTrainRecruit(const SKioTrainRecruit& record) override;
    bool ReplayMove(const SKioMoveGroup& record) override;
    bool ReplayChooseMana(const SKioChooseMana& record) override;

    // Setup page
    std::string m_folder;
    std::string m_fileName;
    std::string m_logTime;
    std::string m_gameChannel;
    std::string m_mapKind;
    std::string m_gameKind;
    std::string m_challengeState;
    std::string m_clockText;
    uint32_t m_seed = 0;
    // Replay page
    int m_turn = 1;
    int m_targetTurn = 0;
    std::string m_result;
    std::string m_reportText;
    // Server page
    std::string m_serverPort;
    std::string m_serverHost;
    std::string m_serverVersion;
    std::string m_motd;
    int m_ready = 0;

    int m_refreshes = 0;
    // The window that shows the pages repaints the active one.
    std::function<void()> m_onRefresh;

private:
    std::unique_ptr<CLogViewer> m_engine;
};
