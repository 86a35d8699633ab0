// A square's own animation: the strip of a new terrain (a forest growing, a volcano rising) played frame by
// frame in place of the square's picture, on a timer of the board view. The record and its state live with
// the board view, not in the game: the game only asks for the animation and may wait until the strip has
// left the running state. Without timers (headless, or no interval) the strip shows its last frame at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/geometry.h"

class CDIB;
class CSquare;
class CStrategicMap;

inline constexpr uintptr_t kNoSquareTimer = static_cast<uintptr_t>(-1);
inline constexpr int kSquareAnimationLayer = 0x10000;

// The strip image of kinds 1-10 (interface images 98-107), 0 for any other kind.
int SquareAnimationImage(int kind);

// One strip: frames one tile (80 pixels) wide, as tall as the strip.
struct SSquareAnimation {
    const CDIB* strip = nullptr;
    int frameCount = 0;
    int current = -1;
    uintptr_t timerId = kNoSquareTimer;

    // False for image 0, a missing strip, or one whose width is not whole tiles.
    bool Load(int image);
    void ShowLastFrame() { current = frameCount - 1; }
    // A fresh start: before the first frame, with the next timer id.
    uintptr_t StartTimer();
    uintptr_t TakeTimerId();
    // False at the last frame; otherwise one frame on (the first from -1).
    bool NextFrame();
    // The current frame at the target's left edge, its bottom on the target's bottom.
    bool DrawFrame(CDIB* target) const;
};

class CSquareAnimation {
public:
    enum EState { kFinished = 0, kRunning = 1, kHolding = 2 };

    // map: the board view whose timers drive the strip (null: none, the strip ends at once).
    CSquareAnimation(CSquare* square, CStrategicMap* map) : m_square(square), m_map(map) {}
    ~CSquareAnimation();
    CSquareAnimation(const CSquareAnimation&) = delete;
    CSquareAnimation& operator=(const CSquareAnimation&) = delete;

    // Kind 0 and unknown kinds start nothing (false). interval -1, or timers not allowed: the last frame at
    // once and no timer. Running until the strip ends when stopAtEnd, else holding.
    bool Start(int kind, int interval, int param, bool stopAtEnd, int hold);
    // Never for the id of no timer.
    bool IsAnimating(uintptr_t timerId) const {
        return timerId != kNoSquareTimer && m_record.timerId == timerId;
    }
    // A tick of the square's timer: the next frame into target. False (nothing drawn) for a foreign id.
    bool OnTick(uintptr_t timerId, CDIB* target);
    // Advances (when asked) and draws into target; at the strip's end a stop-at-end strip either holds its
    // last frame (hold set) or is done.
    bool ShowFrame(CDIB* target, int layer, bool advance);
    void OnDone(int layer);
    // Runs the board view's events while the strip is running; false when it cannot end (no timer).
    bool WaitForAnimation();

    int GetState() const { return m_state; }
    bool GetStopAtEnd() const { return m_stopAtEnd; }
    int GetHold() const { return m_hold; }
    int GetParameter() const { return m_param; }
    const SSquareAnimation& Record() const { return m_record; }
    CSquare* GetSquare() const { return m_square; }
    // The record of the animation layer, null for any other layer.
    SSquareAnimation* GetAnimationLayer(int layer);

private:
    CSquare* m_square;
    CStrategicMap* m_map;
    SSquareAnimation m_record;
    int m_state = kFinished;
    bool m_stopAtEnd = false;
    int m_hold = 0;
    int m_param = 0;
};

// The animation records of the squares of the board on screen, made as squares start their strips.
class CSquareAnimations {
public:
    explicit CSquareAnimations(CStrategicMap* map) : m_map(map) {}
    CSquareAnimation& Of(CSquare* square);
    CSquareAnimation* Find(const CSquare* square) const;
    // Every record goes, its timer stopped (a new board, or the screen lets go of the game).
    void Clear() { m_records.clear(); }
    size_t Count() const { return m_records.size(); }

private:
    CStrategicMap* m_map;
    std::vector<std::unique_ptr<CSquareAnimation>> m_records;
};

// The records the square painter draws the animation layer from (null: no square animates).
void SetCurrentSquareAnimations(CSquareAnimations* animations);
CSquareAnimations* GetCurrentSquareAnimations();
// The square's record on the board on screen, or null.
CSquareAnimation* FindSquareAnimation(const CSquare* square);
