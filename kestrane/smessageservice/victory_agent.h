// CVictoryAgent: every way a game ends passes through it as a game message: victory, defeat, concession,
// draw, the draw offer and its answer, the server's verdicts and the opponent's leaving. It tells the
// player, answers for them, shows the outcome once and sends the game back to the lobby. While one of its
// boxes is open further messages wait in its queue. The opponent has one draw offer open at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "kestrane/spells/_interface/kernel_faces.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/lognoun.h"
#include "pombrel/ptmessageservice/dispatcher.h"

// The challenge option bit of a ranked game: its result picture carries the ranked banner.
inline constexpr uint32_t kChallengeRanked = 2;

inline constexpr uint32_t kVictoryDecided = 1;
inline constexpr uint32_t kVictoryEnded = 2;

// The seconds a player waits for an opponent who dropped out (setting "ReconnectWaitSeconds" of section
// "Game", default 30).
int ReconnectWaitSeconds();

// Each posts its empty message to the game channel in mode 1 (the local agent handles it too).
void SendVictoryMsg();
void SendDefeatMsg();
void SendConcedeMsg();
void SendDrawMsg();
void SendOfferDrawMsg();
void SendAcceptDrawMsg();
void SendRefuseDrawMsg();

// What shows the outcome: the result picture (image and, in a ranked game, a banner) and the notices.
class IResultView {
public:
    virtual ~IResultView() = default;
    // False when the picture cannot be found ("CantFindEndImage").
    virtual bool ShowResultPicture(const std::string& logName, const std::string& image, int bannerX,
                                   int bannerY, const std::string& banner) = 0;
};

class CVictoryAgent : public PT::CLogNoun, public PT::JDispAgent {
public:
    // options: the game's challenge options (bit 2: a ranked game); view: null shows no picture.
    CVictoryAgent(IVictoryAgent* owner, uint32_t options = 0, IResultView* view = nullptr);
    ~CVictoryAgent() override;
    CVictoryAgent(const CVictoryAgent&) = delete;
    CVictoryAgent& operator=(const CVictoryAgent&) = delete;

    uint32_t GetState() const { return m_state; }
    int LocalResult() const { return m_localResult; }
    int RemoteResult() const { return m_remoteResult; }

    void OnMessage(const YDStringList& message, int side);
    void OnOpponentLeft();
    void OnResultMsg(int type, int side);
    void InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) override;

private:
    bool ProcessQueue_();
    void Proceed_(int type, int side);
    void SetResult_(int type, int side);
    void ShowResult_();
    void ShowNotice_(int level, const std::string& id);
    int AskYesNo_(const std::string& id);

    IVictoryAgent* m_owner;
    uint32_t m_options;
    IResultView* m_view;
    std::deque<std::pair<int, int>> m_queue;
    // One draw offer of the opponent at a time: while we are asked, and until our answer reached the
    // opponent (the number of our answer's last piece), further offers are dropped.
    bool m_offerOpen = false;
    uint32_t m_answeredAt = 0;
    uint32_t m_state = 0;
    int m_localResult = 0;
    int m_remoteResult = 0;
};
