/*
 * Composes one cell of a strip, mirrored if asked and with pips on top, into a frame image of the
 * sprite's own, which the board sprite then shows. Starting an animation only fills in the step
 * record; each later Tick moves the sprite, picks a frame through SetFrame and advances the record
 * until it is idle. SetFrame renders only when the frame number changes, so SetStrip forgets the
 * number to force the next render. The loaders at the end build strip file names and fetch the
 * strips that are passed in; strips and pip pictures are held as plain pointers and never freed
 * here.
 */
#include "kestrane/ksui/game/graphics/animated_sprite.h"

#include "kestrane/ksui/game/graphics/sprite.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"
#include "pombrel/ptlog/logstream.h"

// Two strips serve four facings: 0 and 3 share the up view, 1 and 2 the down view, and the
// negative sign mirrors the second of each pair. A facing out of range is logged and passed on as
// the view, unmirrored, and ViewName has an empty name for it.
SFacingView FacingToView(int facing) {
    switch (facing) {
    case 0:
        return {0, 1};
    case 1:
        return {1, 1};
    case 2:
        return {1, -1};
    case 3:
        return {0, -1};
    default:
        Log(kLogSystem) << "FacingToView(): facing " << facing << " out of range." << std::endl;
        return {facing, 1};
    }
}

// Undoes FacingToView for 0 to 3: unmirrored, the view number is the facing itself; mirrored, view
// 1 is facing 2 and view 0 is facing 3.
int ViewToFacing(int view, int sign) {
    if (sign >= 0)
        return view;
    return view == 1 ? 2 : 3;
}

void SAnimStep::Tick() {
    if (IsIdle() || !sprite)
        return;
    if (!path.IsRectNull()) {
        const CSize size = path.Size();
        // Each offset is computed from the whole path, not added to the last one, so rounding
        // never accumulates and step == total lands exactly on the end. The 64-bit cast keeps a
        // negative size signed when multiplied by the unsigned step: -40 * 1 / 4 gives -10.
        const CPoint offset(static_cast<int32_t>(static_cast<int64_t>(size.cx) * step / total),
                            static_cast<int32_t>(static_cast<int64_t>(size.cy) * step / total));
        sprite->MoveTo(path.TopLeft() + offset);
    }
    // With 3 frames, backward shows 2, 1, 0. Forward shows 0, 1, 2, and the extra last tick of a
    // move, where step equals total, returns to frame 0.
    if (direction < 0)
        sprite->SetFrame(static_cast<int>(total - 1 - step), 1);
    else if (direction > 0)
        sprite->SetFrame(step < total ? static_cast<int>(step) : 0, 1);
    ++step;
    // A move takes total + 1 ticks, because its first tick draws offset zero and its last the full
    // offset. Frames played in place have no end point to reach and stop after total ticks.
    if (step > total || (step == total && path.IsRectNull())) {
        total = 0;
        step = 0;
    }
}

// The first frame is rendered before the board sprite exists, so that CSprite is built on a
// finished picture. Render skips the sprite while it is null.
CAnimatedSprite::CAnimatedSprite(CGroup* group, CDIB* strip, int mirrorSign, CPoint spritePoint)
    : m_position(spritePoint) {
    m_step.sprite = this;
    SetStrip(strip, mirrorSign);
    SetFrame(0, 1);
    if (group)
        m_sprite = std::make_unique<CSprite>(m_frameImage.get(), spritePoint, group);
}

// Defined here because the header only declares CSprite and CDIB, and unique_ptr needs the
// complete types to delete them.
CAnimatedSprite::~CAnimatedSprite() = default;

void CAnimatedSprite::SetStrip(CDIB* strip, int mirrorSign) {
    const int32_t cell = kSpriteSize.cx;
    m_strip = strip;
    m_mirrorSign = mirrorSign < 0 ? -1 : 1;
    // No frame is current now, so the next SetFrame renders even if it asks for the same number as
    // before.
    m_currentFrame = -1;
    m_frameCount = 0;
    // A null strip leaves the count at 0, and SetFrame then rejects every frame. A width that is
    // not a multiple of the cell is logged but used, rounded down: 200 pixels give 2 frames.
    if (!strip || strip->Width() % cell != 0) {
        Log(kLogSystem) << "CAnimatedSprite::SetStrip(): a strip must be a whole number of " << cell
                        << "-pixel cells." << std::endl;
        if (!strip)
            return;
    }
    m_frameCount = static_cast<uint32_t>(strip->Width() / cell);
    if (!m_frameImage)
        m_frameImage = std::make_unique<CDIB>();
    if (m_frameImage->GetSize() != CSize(cell, strip->Height()) || m_frameImage->GetBitCount() != 16)
        m_frameImage->Create(CSize(cell, strip->Height()), 16);
}

void CAnimatedSprite::ChangeStrip(CDIB* strip, int mirrorSign, int frame) {
    // Read before SetStrip resets m_currentFrame. Any frame but the last keeps its number, while
    // the last one stays -2 and becomes the last of the new strip: frame 2 of 3 turns into frame 3
    // of 4.
    if (frame == -2 && m_currentFrame >= 0 && static_cast<uint32_t>(m_currentFrame) + 1 < m_frameCount)
        frame = m_currentFrame;
    SetStrip(strip, mirrorSign);
    if (frame == -2 || frame < 0 || static_cast<uint32_t>(frame) >= m_frameCount)
        frame = -1;
    SetFrame(frame, 0);
}

void CAnimatedSprite::SetFrame(int frame, int mode) {
    if (frame == -1)
        frame = static_cast<int>(m_frameCount) - 1;
    if (frame < 0 || static_cast<uint32_t>(frame) >= m_frameCount) {
        Log(kLogSystem) << "CAnimatedSprite::SetFrame(): frame " << frame << " of " << m_frameCount << "."
                        << std::endl;
        return;
    }
    if (frame == m_currentFrame)
        return;
    m_currentFrame = frame;
    Render(mode);
}

// The pixels of m_frameImage are rewritten in place, so the board sprite has to be told through
// ChangeImage.
void CAnimatedSprite::Render(int mode) {
    ++m_renderCount;
    if (!m_strip || !m_frameImage)
        return;
    const int32_t w = kSpriteSize.cx;
    const int32_t h = m_strip->Height();
    // A negative width asks the blit for the mirrored cell.
    BlitDIBOpaque(m_strip, m_frameImage.get(), CPoint(0, 0), CPoint(w * m_currentFrame, 0),
                  CSize(w * m_mirrorSign, h));
    if (m_pipImage && m_pipCount > 0) {
        const int32_t pw = m_pipImage->Width();
        // Each pip takes its width plus one pixel of gap, the trailing gap included: three 4-pixel
        // pips on a 90-pixel cell start at (90 - 15) / 2 = 37.
        const CPoint start((m_frameImage->Width() - (pw + 1) * m_pipCount) / 2, m_frameImage->Height() - 15);
        BlitDIBRowOpaque(m_pipImage, m_frameImage.get(), start, CSize(1, 0), m_pipCount);
    }
    if (m_sprite)
        m_sprite->ChangeImage(m_frameImage.get(), mode);
}

// Like the two moves below, this replaces a running animation outright, leaving the sprite
// wherever the old one had brought it.
void CAnimatedSprite::PlayFrames(int direction) {
    m_step = SAnimStep{this, direction, CRect(), m_frameCount, 0};
}

void CAnimatedSprite::MoveAnimated(const CRect& path) {
    m_step = SAnimStep{this, 1, path, m_frameCount, 0};
}

void CAnimatedSprite::MoveSliding(const CRect& path, uint32_t steps) {
    m_step = SAnimStep{this, 0, path, steps, 0};
}

// Only stores the values; the picture changes at the next Render, which RefreshPips calls at once.
bool CAnimatedSprite::UpdatePips(CDIB* pipImage, int livingCount) {
    if (pipImage == m_pipImage && livingCount == m_pipCount)
        return false;
    m_pipImage = pipImage;
    m_pipCount = livingCount;
    return true;
}

void CAnimatedSprite::RefreshPips(CDIB* pipImage, int livingCount) {
    if (UpdatePips(pipImage, livingCount))
        Render(0);
}

bool CAnimatedSprite::IsShown() const {
    return m_sprite && m_sprite->IsShown();
}

void CAnimatedSprite::Hide() {
    if (m_sprite)
        m_sprite->Hide(0);
}

void CAnimatedSprite::Show() {
    if (m_sprite)
        m_sprite->Show();
}

void CAnimatedSprite::Redraw() {
    if (m_sprite)
        m_sprite->Redraw();
}

void CAnimatedSprite::MoveTo(CPoint boardPoint) {
    m_position = boardPoint;
    if (m_sprite)
        m_sprite->MoveTo(boardPoint);
}

const char* ActionName(int action) {
    return action == 0 ? "walk" : action == 1 ? "attack" : "";
}

const char* ViewName(int view) {
    return view == 0 ? "up" : view == 1 ? "down" : "";
}

std::string StripFileSuffix(int action, int view) {
    return std::string("-") + ActionName(action) + "-" + ViewName(view) + ".bmp";
}

CDIB* LoadSpriteStrip(const std::string& basePath, int action, int view, int reportMode) {
    return GetAnimation(basePath + StripFileSuffix(action, view), reportMode);
}

// A missing strip is expected for some monsters and only logged; the fallback strip is asked for
// with a box report instead.
CDIB* LoadMonsterStrip(int monsterId, int action, int view) {
    if (CDIB* strip = LoadSpriteStrip(MakeMonsterArtPath(monsterId), action, view, MV::kReportLog))
        return strip;
    static const std::string fallback = MakeMonsterArtPath(kFallbackMonster);
    return LoadSpriteStrip(fallback, action, view, MV::kReportBox);
}

CDIB* LoadRecruitStrip(int house, int action, int view) {
    return LoadSpriteStrip(MakeRaceArtPath(house), action, view, MV::kReportBox);
}

void CPlayerStrips::Load(int key) {
    for (int action = 0; action < 2; ++action)
        for (int view = 0; view < 2; ++view)
            m_strips[action][view] = LoadRecruitStrip(key, action, view);
    m_key = key;
    m_loaded = true;
}

CDIB* CPlayerStrips::Get(int action, int view) const {
    if (action < 0 || action > 1 || view < 0 || view > 1)
        return nullptr;
    return m_strips[action][view];
}

// Forgets the pointers and the key; the strips themselves are not freed.
void CPlayerStrips::Clear() {
    *this = CPlayerStrips();
}
