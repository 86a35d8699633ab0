// The log viewer's window: a modeless sheet "Log Viewer" with the pages Setup, Replay, Server and Protocol
// and a File menu (Open..., Canonify...). It shows the viewer's fields, reads back what the user may change
// (who is red, Ready, the target turn) and drives the replay: Init Game, Execute (turn after turn until the
// target turn), FF Next 1 and Return. Closing it only hides it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/logviewer/log_viewer_pages.h"

class QWidget;
class QTabWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

class CSheetLogViewer {
public:
    // Control numbers of the pages.
    enum : int {
        kInitGame = 207,
        kExecute = 205,
        kNextTurn = 206,
        kReturn = 208,
        kTurn = 258,
        kTargetTurn = 259,
        kResult = 240,
        kReport = 215,
        kLocalIsRed = 209,
        kRemoteIsRed = 210,
        kReady = 211,
        kMotd = 252,
    };
    // Which files File > Open (one) and File > Canonify (several) take; empty: cancelled.
    using FileChooser = std::function<std::vector<std::string>(bool multiple)>;

    CSheetLogViewer();
    ~CSheetLogViewer();
    CSheetLogViewer(const CSheetLogViewer&) = delete;
    CSheetLogViewer& operator=(const CSheetLogViewer&) = delete;

    QWidget* Widget() const;
    CLogViewerPages& Pages() { return m_pages; }
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void SetLaunch(ILogViewerLaunch* launch) { m_launch = launch; }
    void SetResult(ILogViewerResult* result) { m_result = result; }
    ILogViewerResult* Result() const { return m_result; }

    // The main frame's toggle: shown when hidden, hidden when shown.
    void Toggle();
    void OnFileOpen();
    void OnFileCanonify();
    void ResetAll();

    // The game window of the replay calls these.
    void SetUpGame(ILogReplayGame& game);
    void ForgetGame();

    void OnInitGame();
    void OnExecute();
    void OnNextTurn();
    void OnReturn();
    void RefreshButtons();

    // The pages' controls by their numbers.
    QLineEdit* Field(int id) const;
    QCheckBox* Check(int id) const;
    QPushButton* Button(int id) const;
    QPlainTextEdit* Text(int id) const;
    int CurrentPage() const;
    void SetCurrentPage(int index);
    // Data exchange: the active page's fields to its controls, and back.
    void ToControls();
    void FromControls();
    // How many Execute commands were posted to run on.
    int PostedExecutes() const { return m_posted; }

private:
    void Build_();
    void PageToControls_(int page);
    void PageFromControls_(int page);

    CLogViewerPages m_pages;
    std::unique_ptr<QWidget> m_window;
    QTabWidget* m_tabs = nullptr;
    std::map<int, QLineEdit*> m_fields;
    std::map<int, QCheckBox*> m_checks;
    std::map<int, QPushButton*> m_buttons;
    std::map<int, QPlainTextEdit*> m_texts;
    int m_activePage = 0;
    FileChooser m_chooser;
    ILogViewerLaunch* m_launch = nullptr;
    ILogViewerResult* m_result = nullptr;
    int m_posted = 0;
};
