// A group on the board: a sprite whose picture is one frame of a horizontal strip of 90-pixel cells,
// mirrored for two of the four facings, with a pip per living minion at its foot. An animation is a short
// run of ticks that steps through the strip and, for a move, slides the sprite along a straight path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/geometry.h"

class CDIB;
class CGroup;
class CSprite;
class CAnimatedSprite;

// Facing 0..3 -> (view 0 "up" or 1 "down", mirror sign).
struct SFacingView {
    int view;
    int sign;
};
SFacingView FacingToView(int facing);
int ViewToFacing(int view, int sign);

// The running animation of one sprite.
struct SAnimStep {
    CAnimatedSprite* sprite = nullptr;
    int32_t direction = 0; // +1 frames forward, -1 backward, 0 leave the frame
    CRect path;            // from the top-left over the size; all zero: no movement
    uint32_t total = 0;    // 0: idle
    uint32_t step = 0;

    bool IsIdle() const { return total == 0; }
    void Tick();
};

class CAnimatedSprite {
public:
    // With a group the board sprite is made at the point; without one the sprite stays null.
    CAnimatedSprite(CGroup* group, CDIB* strip, int mirrorSign, CPoint spritePoint = CPoint(0, 0));
    virtual ~CAnimatedSprite();
    CAnimatedSprite(const CAnimatedSprite&) = delete;
    CAnimatedSprite& operator=(const CAnimatedSprite&) = delete;

    void SetStrip(CDIB* strip, int mirrorSign);
    // frame -2 keeps the current frame where the new strip has it.
    void ChangeStrip(CDIB* strip, int mirrorSign, int frame);
    // frame -1: the last one. Mode 1 hides with a background restore, 0 repaints the squares.
    void SetFrame(int frame, int mode);

    void PlayFrames(int direction);
    void MoveAnimated(const CRect& path);
    void MoveSliding(const CRect& path, uint32_t steps);

    // The pip picture and count of living minions; true when either changed.
    bool UpdatePips(CDIB* pipImage, int livingCount);
    void RefreshPips(CDIB* pipImage, int livingCount);

    bool IsShown() const;
    void Hide();
    void Show();
    void Redraw();
    void MoveTo(CPoint boardPoint);
    uint32_t GetFrameCount() const { return m_frameCount; }
    CDIB* GetStrip() const { return m_strip; }
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    int32_t GetMirrorSign() const { return m_mirrorSign; }
    CDIB* GetFrameImage() const { return m_frameImage.get(); }
    const SAnimStep& GetStep() const { return m_step; }
    SAnimStep& Step() { return m_step; }
    CSprite* GetSprite() const { return m_sprite.get(); }
    // Where the sprite stands (tracked also without a board sprite).
    CPoint GetPosition() const { return m_position; }
    int GetPipCount() const { return m_pipCount; }
    // How many times a frame was composed (tests and benchmarks).
    int GetRenderCount() const { return m_renderCount; }

private:
    void Render(int mode);

    std::unique_ptr<CSprite> m_sprite;
    CDIB* m_strip = nullptr;
    uint32_t m_frameCount = 0;
    int32_t m_mirrorSign = 1;
    int32_t m_currentFrame = -1;
    std::unique_ptr<CDIB> m_frameImage;
    SAnimStep m_step;
    CDIB* m_pipImage = nullptr;
    int m_pipCount = 0;
    CPoint m_position;
    int m_renderCount = 0;
};

// Strip files: base + "-walk|attack-up|down.bmp".
const char* ActionName(int action);
const char* ViewName(int view);
std::string StripFileSuffix(int action, int view);
CDIB* LoadSpriteStrip(const std::string& basePath, int action, int view, int reportMode);
// A monster's strip, or monster 60's when it has none.
CDIB* LoadMonsterStrip(int monsterId, int action, int view);
// The strip of the recruits of a house.
CDIB* LoadRecruitStrip(int house, int action, int view);

// A player's default strips, walking and attacking seen up and down, loaded for one house (the key); its
// recruit groups are drawn with them.
class CPlayerStrips {
public:
    void Load(int key);
    // Null out of range or before a load.
    CDIB* Get(int action, int view) const;
    bool IsLoadedFor(int key) const { return m_loaded && m_key == key; }
    void Clear();

private:
    CDIB* m_strips[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    int m_key = 0;
    bool m_loaded = false;
};

inline constexpr int kFallbackMonster = 60;
