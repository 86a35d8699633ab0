// The groups' animations: the group lists itself in AnimatingGroups while its sprite plays one, and the
// player steps it on the screen's group-animation timer. The sprites are the presenter's.
#include "kestrane/world/group_animation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/board_neighbor.h"
#include "kestrane/world/player.h"

namespace {

// Whole-sprite refresh after a combat strip: follow the square, hide and show, take the current picture.
constexpr int kSpriteRefresh = 14;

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
    if (direction == 1 && enemy)
        FaceToward(enemy);
    IKSUI* ui = UI();
    if (!ui || !ui->StartCombatAnimation(this, direction))
        return false;
    ListAnimating(this);
    return true;
}

bool CGroup::StartMoveAnimation() {
    const CGroupMove* move = PeekGroupMove();
    IKSUI* ui = UI();
    if (!move || !ui || !ui->StartMoveAnimation(this, move->GetFromSquare(), move->GetToSquare()))
        return false;
    ListAnimating(this);
    return true;
}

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

bool PlayGroupMove(CGroup* group) {
    if (!KS_CHECK(group != nullptr))
        return false;
    if (CGroupMove* move = group->PeekGroupMove())
        move->ClearArrow();
    CPlayer* controller = group->GetResponsiblePlayer();
    if (!controller)
        return false;
    if (group->StartMoveAnimation())
        if (IKSUI* ui = group->UI())
            ui->StartSpriteAnimation(controller);
    return true;
}

void StartBattle(CGroup* group, CGroup* enemy, int direction) {
    for (auto [self, other] : {std::pair{group, enemy}, std::pair{enemy, group}})
        if (self && GroupHasLivingMinion(self))
            self->StartCombatAnimation(other, direction);
    IKSUI* ui = group ? group->UI() : enemy ? enemy->UI() : nullptr;
    if (!ui)
        return;
    if (direction == 1)
        ui->BeginBattle(group, enemy);
    else
        ui->WaitForAnimations();
}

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
