// Launching a replay from the log viewer: the logged launch descriptor and challenge are lent to the
// document as its session of kind LogViewer (it forgets them without deleting them), and the game screen
// starts. The user's remembered login, password
// and realm are left as they are: a replay logs nobody in.
#pragma once

#include <memory>

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksui/logviewer/sheet_log_viewer.h"
#include "kestrane/logviewer/log_launch.h"

class CKSSwapVwManager;
class CKestraneDoc;

// The viewer's records become the document's session of kind LogViewer; they must outlive it.
void SetReplaySession(CKestraneDoc& doc, MV::SServerPlayData& session, MV::SChallengeData& challenge);

class CDocLogViewerLaunch : public ILogViewerLaunch {
public:
    explicit CDocLogViewerLaunch(CKSSwapVwManager& manager) : m_manager(manager) {}
    bool LaunchReplay(MV::SServerPlayData& session, MV::SChallengeData& challenge,
                      const std::string& playerName) override;

private:
    CKSSwapVwManager& m_manager;
};

// The main frame's log viewer: the sheet, made hidden, whose replays start through the program's screen
// manager (the manager is made after the frame, so it is looked up at launch time).
class CKSLogViewerWindow : public IKSLogViewerSheet, private ILogViewerLaunch {
public:
    CKSLogViewerWindow();
    bool IsShown() const override;
    void Show(bool show) override;
    CSheetLogViewer& Sheet() { return m_sheet; }

private:
    bool LaunchReplay(MV::SServerPlayData& session, MV::SChallengeData& challenge,
                      const std::string& playerName) override;

    CSheetLogViewer m_sheet;
    bool m_placed = false;
};

std::unique_ptr<IKSLogViewerSheet> MakeLogViewerWindow();

class QWidget;
// Moves a top-level window, frame and all, inside the screen's free area where it stands out of it.
void KeepOnScreen(QWidget* window);
// Moves a top-level window that was not shown yet beside another, on the other's screen: right of it, else
// left, below or above it, whichever first fits the screen's free area; where none fits, on the screen where
// it covers the least of the other.
void PlaceBeside(QWidget* window, QWidget* other);
