// The two challenge dialogs of the lobby: compose (the terms of a challenge or counter-offer: game kind,
// layout, map, clock with its time and bonus, and the rating wager) and ponder (an incoming challenge to
// accept, decline or counter). Both edit the challenge machine's record in place and never own it.
#pragma once

#include <string>
#include <vector>

#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvdialogs/bmp_background.h"
#include "platform/ui/controls.h"

namespace PT {
struct SPlayerStats;
}
namespace MV {
class SChallengeData;
}
class CDIB;

// The player's and the opponent's statistics; either may be missing.
struct SStatsPair {
    const PT::SPlayerStats* mine = nullptr;
    const PT::SPlayerStats* theirs = nullptr;
};

// The clock choices of the clocks file, read once per run: "//Grace/Duration", "//Chess/Duration",
// "//Chess/Bonus".
const std::vector<std::string>& ClockChoices(const std::string& path);
// Tests: read again at the next use.
void ResetClockChoicesForTest();

class CChallengeComposeDlg : public CBmpBackgroundDlg {
public:
    static constexpr int kCancel = 270;
    static constexpr int kSend = 271;
    static constexpr int kBonus = 272;
    static constexpr int kTime = 273;

    // The click rows: 1 and 2 the game kinds, 3 and 4 the layouts, 5 to 9 the maps, 10 to 13 the clocks.
    static constexpr int kRowCount = 13;

    CChallengeComposeDlg(MV::SChallengeData& data, SStatsPair stats, plat::Window* parent);
    ~CChallengeComposeDlg() override;

    // A click row's rectangle in the dialog (1 to kRowCount); empty for another number.
    static CRect RowRect(int row);

    const std::string& GetWagerText() const { return m_wager; }
    // A click on the rows; false when it hits none (or a row that is not offered).
    bool Click(CPoint point);
    // A duration chosen in the time (273) or bonus (272) chooser.
    void ChooseDuration(int chooser, const std::string& text);
    plat::ComboBox& Chooser(int id) { return id == kTime ? m_time : m_bonus; }
    bool IsTimeShown() const;
    bool IsBonusShown() const;
    bool IsMapFixed() const { return m_noChoice != nullptr; }
    // The description block as painted.
    std::string Description() const;
    // Send: stores this client's option bits in the record and ends with 1.
    void Send();

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DrawForeground(plat::DC& dc) override;
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
    void OnLButtonDown(uint32_t flags, CPoint pt) override;
    void FreeBackground() override;

private:
    void FillChoosers_(int clockKind);
    void ShowChoosers_();

    MV::SChallengeData& m_data;
    std::string m_wager;
    CBitmapButton m_cancel, m_send;
    // Pictures of the interface cache (not owned).
    CDIB* m_radio = nullptr;
    CDIB* m_rankedOff = nullptr;
    CDIB* m_unrankedOff = nullptr;
    CDIB* m_noChoice = nullptr;
    plat::ComboBox m_time, m_bonus;
    bool m_prepared = false;
};

class CChallengePonderDlg : public CBmpBackgroundDlg {
public:
    static constexpr int kAccept = 274;
    static constexpr int kCounter = 275;
    static constexpr int kDecline = 276;

    CChallengePonderDlg(MV::SChallengeData& data, SStatsPair stats, plat::Window* parent);
    ~CChallengePonderDlg() override;

    std::string Title() const;
    std::string Description() const;
    const std::string& GetWagerText() const { return m_wager; }
    // Accept: stores this client's option bits in the record and ends with 1.
    void Accept();

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DrawForeground(plat::DC& dc) override;
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    MV::SChallengeData& m_data;
    const PT::SPlayerStats* m_theirs;
    std::string m_wager;
    CBitmapButton m_accept, m_decline, m_counter;
};

// Moves a drop-list chooser to its layout rectangle, one line high (the layout gives the height with the
// list dropped).
void MoveChooserToLayoutRect(plat::ComboBox& box, int id, plat::Window* parent);

// Draws a person's statistics line with its origin at the point (the lobby and the ponder dialog).
void DrawPersonStats(plat::DC& dc, CPoint origin, const PT::SPlayerStats& stats);
