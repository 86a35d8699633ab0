/*
 * Keeps the one animation timer as a global record of id, period and procedure, and starts or
 * kills it on a window. Each timer procedure holds a tick guard, which kills the timer on entry
 * and on exit starts whatever the record then holds. Clearing the record during a tick is
 * therefore how an animation ends. The work of a tick is done by two installed functions, one for
 * groups and one for battles.
 */
#include "kestrane/ksui/game/graphics/animation_timer.h"

#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/game_context.h"

namespace {

SAnimationTimer g_timer;
IAnimationTimerWindow* g_window = nullptr;
std::function<void(CPlayer*, CGroup*)> g_advance;
std::function<bool(uintptr_t)> g_step;

} // namespace

void SetAnimationTimerWindow(IAnimationTimerWindow* window) {
    g_window = window;
}

IAnimationTimerWindow* GetAnimationTimerWindow() {
    return g_window;
}

const SAnimationTimer& GetAnimationTimer() {
    return g_timer;
}

// The record is written before the check, so it describes the timer even when false is returned
// and nothing was started.
bool StartAnimationTimer(uintptr_t id, int periodMs, AnimationTimerProc proc, IAnimationTimerWindow* window) {
    g_timer = SAnimationTimer{id, periodMs, proc};
    if (!window || !proc)
        return false;
    window->SetTimer(id, periodMs, proc);
    return true;
}

// The id to kill comes from the record, so the kill must precede the reset. The record is cleared
// even without a window.
bool StopAnimationTimer(IAnimationTimerWindow* window) {
    const bool killed = window && !g_timer.IsEmpty();
    if (killed)
        window->KillTimer(g_timer.id);
    g_timer = SAnimationTimer{};
    return killed;
}

void RestartAnimationTimer(IAnimationTimerWindow* window) {
    if (window && !g_timer.IsEmpty())
        window->SetTimer(g_timer.id, g_timer.period, g_timer.proc);
}

// The record stays filled after the kill, since the destructor needs it to start the timer again.
AnimationTickGuard::AnimationTickGuard() {
    if (g_window && !g_timer.IsEmpty())
        g_window->KillTimer(g_timer.id);
}

AnimationTickGuard::~AnimationTickGuard() {
    RestartAnimationTimer(g_window);
}

int GroupAnimationPeriod(bool animationOn) {
    return animationOn ? 50 : 100;
}

void SetGroupAdvancer(std::function<void(CPlayer*, CGroup*)> advance) {
    g_advance = std::move(advance);
}

void SetBattleStepper(std::function<bool(uintptr_t battle)> step) {
    g_step = std::move(step);
}

void GroupAnimationTimerProc(uintptr_t id) {
    // Taken before the id check, so that a tick with id 0 still starts the timer again.
    AnimationTickGuard guard;
    if (id == 0)
        return;
    auto* player = reinterpret_cast<CPlayer*>(id);
    // A copy: advancing a group may take it off the list.
    const std::vector<CGroup*> groups = player->Game().AnimatingGroups();
    if (g_advance)
        for (CGroup* group : groups)
            g_advance(player, group);
}

void BattleStepTimerProc(uintptr_t id) {
    AnimationTickGuard guard;
    if (id == 0)
        return;
    // A missing stepper counts as a finished battle. The empty record keeps the guard from
    // starting the timer again.
    if (!g_step || !g_step(id))
        g_timer = SAnimationTimer{};
}

void ResetAnimationTimer() {
    g_timer = SAnimationTimer{};
    g_window = nullptr;
    g_advance = nullptr;
    g_step = nullptr;
}
