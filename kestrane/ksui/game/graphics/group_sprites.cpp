/*
 * Chooses the picture strip for a group and keeps the animated sprites that show the groups on the
 * board. UpdateGroupSprite creates a sprite on first need and then applies its flags in a fixed
 * order, taking strips from Picture. Picture uses the strips held per player for ordinary recruits
 * of players 0 and 1, and falls back to GetGroupPicture for the rest. Removing sprites can call
 * back into this class, so they leave the map before they are destroyed.
 */
#include "kestrane/ksui/game/graphics/group_sprites.h"

#include <algorithm>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/sprite.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/spell_event_table.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

constexpr int kMonsterType = 4;
constexpr int kNeutralIndex = 2;
constexpr int kEventAlterGroupBmpString = 75;

CPoint SpritePointOf_(const CGroup* group) {
    return GroupSpritePoint(group->GetSquare());
}

} // namespace

CPoint GroupSpritePoint(const CSquare* square) {
    // A group without a square is placed as if it stood at (0,0).
    const CPoint cell = square ? square->GetLocalViewPos() : CPoint(0, 0);
    return SquareImagePos(cell.x, cell.y, kSpriteSize.cx, kSpriteSize.cy);
}

// Tries the sources in order: a name set by the event, the monster's art, then a house. A named
// picture wins even for a monster leader, and isMonster then stays false. monsterId is written
// only for a monster, so callers must give it a starting value.
std::string GroupStripBase(CGroup* group, bool* isMonster, int* monsterId) {
    if (isMonster)
        *isMonster = false;
    YDCreature* leader = group ? group->GetFirstMinion() : nullptr;
    if (!leader)
        return {};
    std::string named;
    leader->RaiseEventWithText(kEventAlterGroupBmpString, &named);
    if (!named.empty())
        return named;
    if (leader->GetMinionType() == kMonsterType) {
        if (isMonster)
            *isMonster = true;
        if (monsterId)
            *monsterId = leader->GetMonsterExtra();
        return MakeMonsterArtPath(leader->GetMonsterExtra());
    }
    const CPlayer* controller = group->GetController();
    // Without a controller, or under the neutral player, the leader's own house decides.
    const int house =
        !controller || controller->GetIndex() == kNeutralIndex ? leader->GetHouse() : controller->GetHouse();
    return MakeRaceArtPath(house);
}

CDIB* GetGroupPicture(CGroup* group, bool combat) {
    bool monster = false;
    int monsterId = 0;
    const std::string base = GroupStripBase(group, &monster, &monsterId);
    // Also covers a null group, which yields an empty base; the facing is read only after this
    // check.
    if (base.empty())
        return nullptr;
    const SFacingView fv = FacingToView(group->GetFacing());
    const int action = combat ? 1 : 0;
    if (monster)
        return LoadMonsterStrip(monsterId, action, fv.view);
    return LoadSpriteStrip(base, action, fv.view, MV::kReportBox);
}

CGroupSprites::CGroupSprites() = default;
CGroupSprites::~CGroupSprites() = default;

// Creates, refreshes or hides the group's sprite. The flags are applied as redraw, follow, hide,
// repicture, show, and they also act on a sprite made in this same call. With flags 0 an existing
// sprite just gets its pips refreshed.
void CGroupSprites::UpdateGroupSprite(CGroup* group, int flags) {
    if (!group)
        return;
    auto it = m_sprites.find(group);
    // An emptied group's sprite is hidden but stays in the map; DestroyGroupSprite or Clear
    // removes it.
    if (group->GetSize() == 0) {
        if (it != m_sprites.end() && it->second->IsShown())
            it->second->Hide();
        return;
    }
    const int sign = FacingToView(group->GetFacing()).sign;
    if (it == m_sprites.end()) {
        CDIB* strip = Picture(group, false);
        if (!strip)
            return; // nothing to show it with (the art is missing and reported)
        it = m_sprites
                 .emplace(group, std::make_unique<CAnimatedSprite>(group, strip, sign, SpritePointOf_(group)))
                 .first;
    }
    CAnimatedSprite& sprite = *it->second;
    // A pip per living minion, in the controller's colour.
    const CPlayer* controller = group->GetController();
    sprite.RefreshPips(GetUIImage(PlayerImage(controller ? controller->GetIndex() : 2)), group->GetSize());
    if (flags & kSpriteRedraw)
        sprite.Redraw();
    // Skips the move when the sprite is already at its group's point.
    if ((flags & kSpriteFollow) && sprite.GetPosition() != SpritePointOf_(group))
        sprite.MoveTo(SpritePointOf_(group));
    // Hidden before the strip changes and shown after it: flags 12 hide, swap the picture, then
    // show.
    if (flags & kSpriteHide)
        sprite.Hide();
    if (flags & kSpriteRepicture)
        if (CDIB* strip = Picture(group, group->GetEnemy() != nullptr))
            sprite.ChangeStrip(strip, sign, -2);
    if (flags & kSpriteHide)
        sprite.Show();
}

void CGroupSprites::DestroyGroupSprite(CGroup* group) {
    auto it = m_sprites.find(group);
    if (it == m_sprites.end())
        return;
    // Out of the list before it goes: its hiding draws the board again where it stood, without it.
    std::unique_ptr<CAnimatedSprite> gone = std::move(it->second);
    m_sprites.erase(it);
    gone.reset();
}

std::vector<const CSprite*> CGroupSprites::ShownSprites(const CRect& boardRect) const {
    std::vector<const CSprite*> shown;
    for (const auto& [group, animated] : m_sprites) {
        const CSprite* sprite = animated ? animated->GetSprite() : nullptr;
        if (!sprite || !sprite->IsShown())
            continue;
        CRect meet;
        // An empty rectangle selects every shown sprite, so IntersectRect is not asked in that
        // case.
        if (boardRect.IsRectEmpty() || meet.IntersectRect(sprite->GetBoardRect(), boardRect))
            shown.push_back(sprite);
    }
    // Squares decide first. On the same square, a sprite at y 40 comes before one at y 60, and at
    // equal y the smaller x comes first.
    std::stable_sort(shown.begin(), shown.end(), [](const CSprite* a, const CSprite* b) {
        const CPoint ca = a->GetStandingSquare();
        const CPoint cb = b->GetStandingSquare();
        if (ca != cb)
            return IsoLess(ca, cb);
        const CPoint pa = a->GetPosition();
        const CPoint pb = b->GetPosition();
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    return shown;
}

// Null when the group has no sprite yet. The map keeps ownership, so the pointer is good only
// until DestroyGroupSprite or Clear removes the sprite.
CAnimatedSprite* CGroupSprites::Find(const CGroup* group) const {
    auto it = m_sprites.find(group);
    return it != m_sprites.end() ? it->second.get() : nullptr;
}

void CGroupSprites::Clear() {
    // Each sprite's hiding may ask for the shown ones: the list is empty first.
    std::map<const CGroup*, std::unique_ptr<CAnimatedSprite>> gone;
    gone.swap(m_sprites);
    gone.clear();
    // Sprites were handed pointers taken from these strips, so the strips are cleared after the
    // sprites are gone.
    for (CPlayerStrips& strips : m_strips)
        strips.Clear();
}

CDIB* CGroupSprites::Picture(CGroup* group, bool combat) {
    const CPlayer* controller = group ? group->GetController() : nullptr;
    const int index = controller ? controller->GetIndex() : kNeutralIndex;
    // Past this test the controller is not null, since a missing one counts as index 2, and the
    // index fits the two entries of m_strips.
    if (index != 0 && index != 1)
        return GetGroupPicture(group, combat);
    bool monster = false;
    const std::string base = GroupStripBase(group, &monster, nullptr);
    const int house = controller->GetHouse();
    // A picture of its own (a spell's, a monster's) is not the player's.
    if (base.empty() || monster || base != MakeRaceArtPath(house))
        return GetGroupPicture(group, combat);
    CPlayerStrips& strips = m_strips[index];
    // Loaded on first use, and again when the player's house differs from the loaded one.
    if (!strips.IsLoadedFor(house))
        strips.Load(house);
    return strips.Get(combat ? 1 : 0, FacingToView(group->GetFacing()).view);
}
