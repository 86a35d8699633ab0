// The screen half of a group's sprite: the board interface keeps one animated sprite per group, made on
// the group's first update, and chooses its strip: a picture a spell names, a monster's (monster 60's when
// its own is missing), the house of a neutral group's leader, else its controller's house; walking or
// attacking, seen from the group's facing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "platform/core/geometry.h"

class CAnimatedSprite;
class CDIB;
class CGroup;
class CSprite;
class CSquare;

// Update flags: 1 redraw, 2 follow the group to its square, 4 hide (and show again at the end), 8 take the
// current picture (combat while the group has an enemy).
inline constexpr int kSpriteRedraw = 1;
inline constexpr int kSpriteFollow = 2;
inline constexpr int kSpriteHide = 4;
inline constexpr int kSpriteRepicture = 8;

// A sliding move (the option "Animation" off) takes this many steps.
inline constexpr uint32_t SlideStepCount = 6;

// Where the sprite of a group standing on the square is drawn on the board picture.
CPoint GroupSpritePoint(const CSquare* square);

// The base path of the group's strips (without "-walk-up.bmp"); empty without a first minion.
std::string GroupStripBase(CGroup* group, bool* isMonster, int* monsterId);
CDIB* GetGroupPicture(CGroup* group, bool combat);

class CGroupSprites {
public:
    CGroupSprites();
    ~CGroupSprites();
    CGroupSprites(const CGroupSprites&) = delete;
    CGroupSprites& operator=(const CGroupSprites&) = delete;

    void UpdateGroupSprite(CGroup* group, int flags);
    void DestroyGroupSprite(CGroup* group);
    CAnimatedSprite* Find(const CGroup* group) const;
    size_t Count() const { return m_sprites.size(); }
    // The shown sprites whose pictures meet the rectangle (board-picture points; all of them for an empty
    // one), in the order they are drawn: back to front by the square each stands on, then from the top.
    std::vector<const CSprite*> ShownSprites(const CRect& boardRect = CRect()) const;
    void Clear();
    // The group's strip as GetGroupPicture chooses it; a red or blue controller's recruits take it from that
    // player's strips, loaded for its house.
    CDIB* Picture(CGroup* group, bool combat);
    const CPlayerStrips& StripsOf(int playerIndex) const { return m_strips[playerIndex == 1 ? 1 : 0]; }

private:
    std::map<const CGroup*, std::unique_ptr<CAnimatedSprite>> m_sprites;
    // Red's and blue's; the neutral player's groups take their leader's house.
    CPlayerStrips m_strips[2];
};
