// The modal-dialog interface that the modal trace wraps, a modal run on the event loop, and a fake
// dialog for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace plat {

class EventLoop;

// Anything with a modal loop: DoModal blocks (running the event loop) until EndDialog and answers the
// result given to EndDialog; -1 when the dialog could not be shown.
class ModalDialog {
public:
    virtual ~ModalDialog();
    virtual intptr_t DoModal() = 0;
    // Ends the modal loop with the result; may be called from inside (a handler) or from outside (a
    // posted message, a timer). Called before the loop runs (from the dialog's initialisation) it makes
    // the loop end at once.
    virtual void EndDialog(intptr_t result) = 0;
};

// A modal run as a nested run of the event loop. plat::Dialog (platform/ui) builds on it; tests use
// it directly or through FakeModalDialog.
class LoopModal : public ModalDialog {
public:
    // loop null: the installed loop at the time of DoModal.
    explicit LoopModal(EventLoop* loop = nullptr) : m_loop(loop) {}
    intptr_t DoModal() override;
    void EndDialog(intptr_t result) override;

    bool IsModalRunning() const { return m_running; }
    // EndDialog was called for the current (or last) run.
    bool EndRequested() const { return m_ended; }
    // Result of the last run (also set by EndDialog before the loop ends).
    intptr_t Result() const { return m_result; }

protected:
    // Shows the dialog; false answers -1 without running the loop.
    virtual bool OnEnterModal() { return true; }
    // Hides the dialog after the loop ended.
    virtual void OnLeaveModal() {}
    // Result when the loop stops without EndDialog (quit requested, or the manual loop ran dry).
    virtual intptr_t AbandonedResult() const { return -1; }

private:
    EventLoop* m_loop;
    bool m_running = false;
    bool m_ended = false;
    intptr_t m_result = 0;
};

// A modal dialog for tests: DoModal runs onEnter (which may end the dialog, post messages, set timers
// or open another dialog), then the nested loop until EndDialog.
class FakeModalDialog : public LoopModal {
public:
    explicit FakeModalDialog(std::function<void(FakeModalDialog&)> onEnter = {}, EventLoop* loop = nullptr)
        : LoopModal(loop), m_onEnter(std::move(onEnter)) {}
    int EnterCount() const { return m_enterCount; }

protected:
    bool OnEnterModal() override;

private:
    std::function<void(FakeModalDialog&)> m_onEnter;
    int m_enterCount = 0;
};

} // namespace plat
