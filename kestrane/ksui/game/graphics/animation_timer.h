// The one timer that drives group animations (id: the player whose groups animate) or battle steps (id:
// the battle). Only one runs at a time; a tick kills it while it works so that a long tick never
// re-enters, and starts it again afterwards unless the tick ended it.
#pragma once

#include <cstdint>
#include <functional>

class CGroup;
class CPlayer;

using AnimationTimerProc = void (*)(uintptr_t id);

// The window whose timers drive the animations (the game window).
class IAnimationTimerWindow {
public:
    virtual ~IAnimationTimerWindow() = default;
    virtual void SetTimer(uintptr_t id, int periodMs, AnimationTimerProc proc) = 0;
    virtual void KillTimer(uintptr_t id) = 0;
};
// The current view's window; null: timers are recorded but not started.
void SetAnimationTimerWindow(IAnimationTimerWindow* window);
IAnimationTimerWindow* GetAnimationTimerWindow();

struct SAnimationTimer {
    uintptr_t id = 0;
    int period = 0;
    AnimationTimerProc proc = nullptr;
    bool IsEmpty() const { return proc == nullptr; }
};
const SAnimationTimer& GetAnimationTimer();

bool StartAnimationTimer(uintptr_t id, int periodMs, AnimationTimerProc proc, IAnimationTimerWindow* window);
bool StopAnimationTimer(IAnimationTimerWindow* window);
void RestartAnimationTimer(IAnimationTimerWindow* window);

class AnimationTickGuard {
public:
    AnimationTickGuard();
    ~AnimationTickGuard();
    AnimationTickGuard(const AnimationTickGuard&) = delete;
    AnimationTickGuard& operator=(const AnimationTickGuard&) = delete;
};

// 50 ms with the option "Animation" on, else 100 ms.
int GroupAnimationPeriod(bool animationOn);
// How the player advances one animating group (the kernel's), and how a battle takes one step (false when
// neither side has a living minion left).
void SetGroupAdvancer(std::function<void(CPlayer*, CGroup*)> advance);
void SetBattleStepper(std::function<bool(uintptr_t battle)> step);
// Timer procedures: id the player, resp. the battle.
void GroupAnimationTimerProc(uintptr_t id);
void BattleStepTimerProc(uintptr_t id);
void ResetAnimationTimer();
