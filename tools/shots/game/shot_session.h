// What every game screen shot main starts with and ends with: the arguments <out> <home folder> <settings
// folder> [<golden book>], the application and its event loop, boxes caught instead of shown, the settings
// and the art of the home folder; then the window grabbed as a PNG, compared with its golden hash when a
// book is given (tools/golden/golden_book.h), and the caught boxes told.
#pragma once

#include <QApplication>
#include <QImage>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/loop/presenter.h"
#include "platform/ui/qt_ui.h"
#include "tools/golden/golden_book.h"

class QWidget;

class CShotSession {
public:
    // name: the program's name in its messages.
    CShotSession(int& argc, char** argv, const char* name);
    ~CShotSession();
    CShotSession(const CShotSession&) = delete;
    CShotSession& operator=(const CShotSession&) = delete;

    // 0 when the session is ready; else the exit code (2 wrong arguments, 1 no home folder).
    int Failure() const { return m_failure; }
    // The first argument: the output file or prefix.
    std::string Out() const { return m_out; }
    plat::QtEventLoop& Loop() { return *m_loop; }
    const plat::ScriptedPresenter& Boxes() const { return m_boxes; }
    // Lets the loop run for the time.
    void Run(int ms);
    // Writes what the screen shows of the widget to the path; false (told) when it cannot or when the
    // picture differs from its golden hash (entry: the file's name without ".png"; masked: rectangles in
    // window coordinates left out of the hash). The picture and its scale come back for checks.
    bool Shoot(QWidget* widget, const std::string& path, QImage* image = nullptr, int* scale = nullptr,
               const std::vector<QRect>& masked = {});
    // Shoot, told with its size; true when the middle of the board is not black.
    bool ShootBoard(QWidget* widget, const std::string& path, const char* what,
                    const std::vector<QRect>& masked = {});
    // Tells every caught box; true when there was none.
    bool NoBoxes() const;
    // The exit code of a shot program whose own checks came out as good: 1 also when a picture differed
    // from its golden hash or, in update mode, the book could not be written.
    int Finish(bool good);

private:
    std::string m_name;
    std::string m_out;
    int m_failure = 0;
    // Made only once the arguments are good (the application needs a display).
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<plat::QtEventLoop> m_loop;
    std::unique_ptr<plat::EventLoopScope> m_scope;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    std::unique_ptr<plat::SettingsStore> m_settings;
    std::unique_ptr<shots::CGoldenCheck> m_golden;
    bool m_goldenFailed = false;
};

// Runs the action once, after the delay, from inside whatever loop runs then.
class CShotLater : public plat::MessageTarget {
public:
    void At(uint32_t ms, std::function<void()> action) {
        m_action = std::move(action);
        plat::TheEventLoop().SetTimer(this, 1, ms);
    }
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        if (msg == plat::WM_TIMER && plat::TheEventLoop().KillTimer(this, 1) && m_action)
            m_action();
        return 0;
    }

private:
    std::function<void()> m_action;
};
