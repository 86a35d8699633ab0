/*
 * Plays a strip of frames for a square and keeps the records of the squares that have one. Start
 * loads the strip and either starts a timer on the board view or shows the last frame at once.
 * Each accepted tick goes through OnTick to ShowFrame, which steps the record, settles the state
 * at the end and draws. The timer id in the record tells whether a timer is owed a stop, so it is
 * taken out of the record whenever the timer is stopped. One set of records can be made current,
 * and FindSquareAnimation searches that set.
 */
#include "kestrane/ksui/game/graphics/square_animation.h"

#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/spells/_base/game_assert.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/event_loop.h"

namespace {

constexpr int kStripTileWidth = 80;
// Kinds 1-10: pine, swamp, desert, mountain, volcano, waters, void, barren, ice, lava.
constexpr int kStripImages[] = {98, 103, 100, 99, 104, 102, 101, 106, 105, 107};

CSquareAnimations* g_currentAnimations = nullptr;

} // namespace

int SquareAnimationImage(int kind) {
    // The table starts at kind 1: kind 1 reads entry 0, image 98, and kind 10 reads entry 9, image
    // 107.
    return kind >= 1 && kind <= 10 ? kStripImages[kind - 1] : 0;
}

bool SSquareAnimation::Load(int image) {
    if (!KS_CHECK(image != 0))
        return false;
    const CDIB* picture = GetUIImage(image);
    const int width = picture ? picture->Width() : 0;
    // A strip 240 wide has 3 frames; one 90 wide leaves 10 over and is refused. The fields are
    // written after the checks, so a refused load keeps the former strip.
    if (!KS_CHECK(width > 0 && width % kStripTileWidth == 0))
        return false;
    strip = picture;
    frameCount = width / kStripTileWidth;
    return true;
}

uintptr_t SSquareAnimation::StartTimer() {
    // With -1 the first tick shows frame 0 instead of skipping to frame 1.
    current = -1;
    timerId = NextAnimationTimerId();
    return timerId;
}

uintptr_t SSquareAnimation::TakeTimerId() {
    const uintptr_t id = timerId;
    // Cleared as it is handed out, so neither a restart nor the destructor stops the same timer
    // again.
    timerId = kNoSquareTimer;
    return id;
}

bool SSquareAnimation::NextFrame() {
    // With 3 frames, frame 2 is the last and stays current. An unloaded record, 0 frames at -1,
    // does not move either.
    if (frameCount == current + 1)
        return false;
    current = current == -1 ? 0 : current + 1;
    return true;
}

bool SSquareAnimation::DrawFrame(CDIB* target) const {
    if (!strip || !target || current < 0)
        return false;
    const CSize frame(kStripTileWidth, strip->Height());
    // Aligned at the bottom: a strip 40 high in a target 60 high starts at row 20.
    const CPoint at(0, target->Height() - frame.cy);
    return strip->Blit(target, at, CPoint(kStripTileWidth * current, 0), frame, 0x04000000);
}

CSquareAnimation::~CSquareAnimation() {
    // The map is called here, so it must outlive the records that point to it.
    if (m_map && m_record.timerId != kNoSquareTimer)
        m_map->StopSquareAnimation(m_square, m_record.TakeTimerId());
}

SSquareAnimation* CSquareAnimation::GetAnimationLayer(int layer) {
    return layer == kSquareAnimationLayer ? &m_record : nullptr;
}

bool CSquareAnimation::Start(int kind, int interval, int param, bool stopAtEnd, int hold) {
    if (kind == 0)
        return false;
    // The image is checked and loaded before the old timer is touched, so a failed start leaves a
    // playing strip as it was.
    const int image = SquareAnimationImage(kind);
    if (!KS_CHECK(image != 0) || !m_record.Load(image))
        return false;
    // A strip started again ends its former timer first.
    if (m_map && m_record.timerId != kNoSquareTimer)
        m_map->StopSquareAnimation(m_square, m_record.TakeTimerId());
    m_param = param;
    m_stopAtEnd = stopAtEnd;
    m_hold = hold;
    m_state = stopAtEnd ? kRunning : kHolding;
    if (GetAnimationsOn() && interval != -1 && m_map) {
        m_map->StartSquareAnimation(m_square, m_record.StartTimer(), interval);
        return true;
    }
    // No timer will come, so the state set above stays: a stop-at-end strip remains running, which
    // WaitForAnimation has to allow for.
    m_record.ShowLastFrame();
    return true;
}

bool CSquareAnimation::OnTick(uintptr_t timerId, CDIB* target) {
    if (!KS_CHECK(IsAnimating(timerId)))
        return false;
    return ShowFrame(target, kSquareAnimationLayer, true);
}

bool CSquareAnimation::ShowFrame(CDIB* target, int layer, bool advance) {
    if (!KS_CHECK(GetAnimationLayer(layer) != nullptr))
        return false;
    // NextFrame comes before the stop-at-end test because it does the stepping; the other way
    // round, a strip that does not stop at its end would never advance.
    if (advance && !m_record.NextFrame() && m_stopAtEnd) {
        if (m_hold) {
            // With the flag cleared, later ticks fall through and draw the last frame again; the
            // timer goes on.
            m_stopAtEnd = false;
            m_hold = 0;
            m_state = kHolding;
        } else {
            OnDone(layer);
            m_state = kFinished;
        }
    }
    return m_record.DrawFrame(target);
}

void CSquareAnimation::OnDone(int layer) {
    if (!GetAnimationLayer(layer) || !m_map)
        return;
    m_map->StopSquareAnimation(m_square, m_record.TakeTimerId());
}

bool CSquareAnimation::WaitForAnimation() {
    if (!KS_CHECK(GetBoardAnimLive() && GetAnimateFlag()))
        return false;
    if (!GetAnimationsOn())
        return true;
    // A running strip without a timer never ends.
    if (m_state == kRunning && m_record.timerId == kNoSquareTimer)
        return false;
    // Events are handled inside this call, and the condition reads this record, so it must not be
    // destroyed before the wait returns.
    return plat::TheEventLoop().RunUntil([this] { return m_state != kRunning; });
}

CSquareAnimation& CSquareAnimations::Of(CSquare* square) {
    if (CSquareAnimation* found = Find(square))
        return *found;
    // Each record has its own allocation, so references returned earlier stay valid when the
    // vector grows.
    m_records.push_back(std::make_unique<CSquareAnimation>(square, m_map));
    return *m_records.back();
}

CSquareAnimation* CSquareAnimations::Find(const CSquare* square) const {
    for (const std::unique_ptr<CSquareAnimation>& record : m_records)
        if (record->GetSquare() == square)
            return record.get();
    return nullptr;
}

void SetCurrentSquareAnimations(CSquareAnimations* animations) {
    // The set is not owned: whoever installs it must put null or another set here before
    // destroying it.
    g_currentAnimations = animations;
}

CSquareAnimations* GetCurrentSquareAnimations() {
    return g_currentAnimations;
}

CSquareAnimation* FindSquareAnimation(const CSquare* square) {
    return g_currentAnimations && square ? g_currentAnimations->Find(square) : nullptr;
}
