// The groups' animations: the group lists itself in AnimatingGroups while its sprite plays one, and the
// player steps it on the screen's group-animation timer. The sprites are the presenter's.
#include "kestrane/world/group_animation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/board_neighbor.h"

namespace {

// Whole-sprite refresh after a combat strip: follow the square, hide and show, take the current picture.
constexpr int kSpriteRefresh = 14;
// More steps than any strip or walk has.
constexpr int kMaxSettleSteps = 1000;

// Keeps each group in the list once, also when a new animation starts before the last one ended.
void ListAnimating(CGroup* group) {
    CGameContext* game = group->Game();
    if (!KS_CHECK(game != nullptr))
        return;
    std::vector<CGroup*>& animating = game->AnimatingGroups();
    if (std::find(animating.begin(), animating.end(), group) == animating.end())
        animating.push_back(group);
}

} // namespace

void CGroup::FaceToward(CGroup* other) {
    if (!KS_CHECK(other != nullptr))
        return;
    TurnGroupTowards(this, other->GetSquare());
}

bool CGroup::StartCombatAnimation(CGroup* enemy, int direction) {
    // The turn comes before the screen is asked, since the facing belongs to the game and must
    // change even when this returns false.
    if (direction == 1 && enemy)
        FaceToward(enemy);
    IKSUI* ui = UI();
    if (!ui || !ui->StartCombatAnimation(this, direction))
        return false;
    ListAnimating(this);
    return true;
}

// Needs a planned move, as the walk runs between its two squares. The group is listed only once
// the screen has accepted the walk; a listed group without one would be waited for in vain.
bool CGroup::StartMoveAnimation() {
    const CGroupMove* move = PeekGroupMove();
    IKSUI* ui = UI();
    if (!move || !ui || !ui->StartMoveAnimation(this, move->GetFromSquare(), move->GetToSquare()))
        return false;
    ListAnimating(this);
    return true;
}

// State 1 means the animation runs on; 0 and -1 both end it, and -1, the end of a backward strip,
// also refreshes the sprite. Without a screen the state is 0, so the group leaves the list at
// once. As this changes the list, a caller walking AnimatingGroups needs a copy.
int CGroup::AdvanceAnimation() {
    IKSUI* ui = UI();
    const int state = ui ? ui->AdvanceGroupAnimation(this) : 0;
    if (state == 1)
        return state;
    if (CGameContext* game = Game())
        std::erase(game->AnimatingGroups(), this);
    if (state == -1)
        UpdateSprite(kSpriteRefresh);
    return state;
}

void CGroup::SettleAnimation() {
    CGameContext* game = Game();
    if (!game)
        return;
    // A reference, so the loop sees AdvanceAnimation take the group out. A strip answering 1 and
    // then -1 is stepped twice, and the third pass returns.
    const std::vector<CGroup*>& animating = game->AnimatingGroups();
    for (int i = 0; i < kMaxSettleSteps; ++i) {
        if (std::find(animating.begin(), animating.end(), this) == animating.end())
            return;
        AdvanceAnimation();
    }
    // A sprite that never ends would hold every wait: it is let go where it stands.
    KS_FAIL("a group's animation did not end");
    std::erase(game->AnimatingGroups(), this);
}

bool PlayGroupMove(CGroup* group) {
    if (!KS_CHECK(group != nullptr))
        return false;
    // The arrow goes first, even when the missing controller then makes this return false.
    if (CGroupMove* move = group->PeekGroupMove())
        move->ClearArrow();
    CPlayer* controller = group->GetResponsiblePlayer();
    if (!controller)
        return false;
    if (group->StartMoveAnimation()) {
        // The mark is set before the screen is called, because that call may play the whole walk
        // before it returns.
        controller->SetAnimationMark(0);
        if (IKSUI* ui = group->UI())
            ui->StartSpriteAnimation(controller);
    }
    return true;
}

void StartBattle(CGroup* group, CGroup* enemy, int direction, CBattle* battle) {
    // Both strips start before the screen is called below, so a single wait covers the two. A
    // missing or dead side is passed over and its controller stays unmarked.
    for (auto [self, other] : {std::pair{group, enemy}, std::pair{enemy, group}})
        if (self && GroupHasLivingMinion(self)) {
            self->StartCombatAnimation(other, direction);
            if (CPlayer* controller = self->GetController())
                controller->SetAnimationMark(1);
        }
    // Either side may be missing, so the screen is taken from the one that is there.
    IKSUI* ui = group ? group->UI() : enemy ? enemy->UI() : nullptr;
    if (!ui)
        return;
    if (direction == 1)
        ui->BeginBattle(group, enemy, battle);
    else
        ui->WaitForAnimations(battle);
}

void CPlayer::FinishGroupAnimation(CGroup* group) {
    if (group) {
        group->SettleAnimation();
        return;
    }
    // A copy: settling a walk may change the move list.
    std::vector<CGroup*> moving;
    for (YDNode<CGroup>* n = GetMoveOrders(); n; n = n->GetNext())
        if (n->GetValue())
            moving.push_back(n->GetValue());
    for (CGroup* each : moving)
        each->SettleAnimation();
}

// Without a group it steps all the groups of the player, animating or not. It walks the player's
// own list, so groups leaving AnimatingGroups on the way do not disturb the loop.
bool CPlayer::AdvanceGroupAnimations(CGroup* group) {
    if (group) {
        group->AdvanceAnimation();
        return true;
    }
    for (YDNode<CGroup>* n = GetGroups(); n; n = n->GetNext())
        if (CGroup* each = n->GetValue())
            each->AdvanceAnimation();
    return true;
}
