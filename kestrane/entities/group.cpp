/*
 * Builds groups, links minions into and out of them, merges them, and stores and reads them back.
 * The shared state is the head of the minion list: controller, bot answer and group kind are taken
 * from it, so a new head can change all three. A join runs from TryJoin through CanJoin to
 * JoinInto, which moves the minions one at a time with RemoveMinion and InsertMinion and then
 * passes the emptied group to RemoveGroupIfEmpty.
 */
#include "kestrane/entities/group.h"

#include <ostream>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/walk.h"

CGroup::CGroup()
    : m_randomizer(std::make_unique<YDRandomizer>(0)), m_descript(std::make_unique<MoveDescript>()) {
    InitMembers_(nullptr);
}

CGroup::CGroup(CPlayer* player, CSquare* square)
    : m_owner(player), m_controller(player), m_square(square),
      m_randomizer(std::make_unique<YDRandomizer>(0)), m_descript(std::make_unique<MoveDescript>()) {
    InitMembers_(player);
}

CGroup::CGroup(CPlayer* player, CSquare* square, const MoveDescript& descript, int seed, CSquare* target)
    : m_owner(player), m_controller(player), m_square(square), m_bot(true),
      m_randomizer(std::make_unique<YDRandomizer>(static_cast<uint32_t>(seed))),
      m_descript(std::make_unique<MoveDescript>(descript)) {
    InitMembers_(player);
    SetBotTarget(target);
}

// InitMembers_ gets null here, because with a player it would add the group to that player's list.
// The game is therefore set first, and without a generator GetIndex answers 0.
CGroup::CGroup(SNoInit, CPlayer* player, CSquare* square)
    : m_owner(player), m_controller(player), m_square(square) {
    if (player)
        SetGame(&player->Game());
    InitMembers_(nullptr);
}

void CGroup::InitMembers_(CPlayer* player) {
    if (player && !Game())
        SetGame(&player->Game());
    // The number comes from the game, so the game must be set before this; AddGroup below then
    // receives an already numbered group.
    if (m_randomizer && Game())
        m_randomizer->SetIndex(Game()->NextGroupNumber());
    if (player)
        player->AddGroup(this);
    ResetSpritePose(player);
}

CGroup::~CGroup() {
    YDNode<CSquare>::DeleteList(m_guardArea);
    delete m_firstMinion;
    // Cleared before the sprite goes, so that the screen code cannot reach a deleted minion
    // through the group.
    m_firstMinion = nullptr;
    DestroySprite();
    // A group gone in the middle of its animation must not be stepped any more.
    if (CGameContext* game = Game())
        std::erase(game->AnimatingGroups(), this);
}

int CGroup::GetIndex() const {
    return m_randomizer ? m_randomizer->GetIndex() : 0;
}

void CGroup::SetIndex(int) {
    KS_FAIL("a group's number is its generator's");
}

void CGroup::Renumber(int number) {
    if (m_randomizer)
        m_randomizer->SetIndex(number);
}

// The first minion of an empty group becomes the head whatever the position. The minion's links
// are overwritten, so it must already have left its former list.
void CGroup::InsertMinion(YDCreature* minion, int position) {
    if (!KS_CHECK(minion != nullptr))
        return;
    minion->SetGroup(this);
    if (!m_firstMinion) {
        m_firstMinion = minion;
        minion->SetPrevious(nullptr);
        minion->SetNext(nullptr);
        return;
    }
    if (position < 0) {
        YDCreature* tail = m_firstMinion;
        while (tail->GetNext())
            tail = tail->GetNext();
        tail->SetNext(minion);
        minion->SetPrevious(tail);
        minion->SetNext(nullptr);
        return;
    }
    m_firstMinion->InsertAt(minion, position);
}

bool CGroup::AddMinion(YDCreature* minion, int position) {
    if (!CanAcceptMinion(minion))
        return false;
    InsertMinion(minion, position);
    return true;
}

void CGroup::RemoveMinion(YDCreature* minion) {
    if (!KS_CHECK(minion != nullptr && minion->GetGroup() == this))
        return;
    minion->Unpublish();
    YDCreature* previous = minion->GetPrevious();
    YDCreature* next = minion->GetNext();
    if (previous)
        previous->SetNext(next);
    if (next)
        next->SetPrevious(previous);
    // The next minion takes over as head; the removed one's house is passed on to tell whether the
    // sprite must change.
    if (m_firstMinion == minion) {
        m_firstMinion = next;
        if (next)
            ReskinNeutralRecruit(next, minion->GetHouse());
    }
    // Both sides are cleared: enemies that have the minion as their victim, and members of this
    // group that do. ForgetVictim expects a running combat, hence the test.
    if (m_enemy) {
        m_enemy->ForgetVictim(minion);
        ForgetVictim(minion);
        minion->SetVictim(nullptr);
    }
    minion->SetGroup(nullptr);
    minion->SetPrevious(nullptr);
    minion->SetNext(nullptr);
}

// Dead minions still in the list count here but not in GetMinionAt. With a dead minion followed by
// a living one, the living one has index 1 here, yet GetMinionAt(0) returns it.
int CGroup::IndexOf(const YDCreature* minion) const {
    int index = 0;
    for (const YDCreature* m = m_firstMinion; m; m = m->GetNext(), ++index)
        if (m == minion)
            return index;
    return -1;
}

YDCreature* CGroup::GetMinionAt(int n) const {
    if (!KS_CHECK(n >= 0))
        return nullptr;
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        if (n-- == 0)
            return *it;
    return nullptr;
}

int CGroup::CountMinions(int typeMask) const {
    int count = 0;
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        if ((*it)->GetMinionType() & typeMask)
            ++count;
    return count;
}

int CGroup::GetTotalHitPoints() const {
    int total = 0;
    for (YDCreature* m = m_firstMinion; m; m = m->GetNext())
        total += m->GetHitPoints();
    return total;
}

int CGroup::KickAll(CSpellTarget* killer, CSpell* spell, int cause, YDCreature* spared) {
    int died = 0;
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        if (*it != spared && (*it)->Kick(killer, spell, cause) == 5)
            ++died;
    return died;
}

CPlayer* CGroup::GetController() const {
    return m_firstMinion ? m_firstMinion->GetController() : m_controller;
}

// The caller passes the controller read before the change. The group is relisted only when the
// controller is now another player, and every living minion then gets the head's controller.
void CGroup::UpdateController(CPlayer* previous) {
    CPlayer* controller = GetController();
    if (controller != previous)
        GiveGroupToPlayer(this, controller);
    for (CMinionIter it(this); !it.AtEnd(); ++it)
        (*it)->SetController(controller);
}

CPlayer* CGroup::GetResponsiblePlayer() const {
    CPlayer* controller = GetController();
    // An emptied group is kept among its controller's dead groups, so both lists are asked.
    return controller && (controller->OwnsGroup(this) || controller->HasDeadGroup(this)) ? controller
                                                                                         : nullptr;
}

bool CGroup::IsBot() const {
    bool bot = m_bot;
    if (m_firstMinion)
        m_firstMinion->RaiseEventWithBot(ALTER_BOT, m_firstMinion, &bot);
    return bot;
}

bool CGroup::IsRecruitGroup() const {
    // House mask 4095 leaves only the class to decide. A group without minions and without the bot
    // flag counts as a recruit group, since MinionIsKind is false for null.
    return !IsBot() && !MinionIsKind(m_firstMinion, 4095, 0x4000);
}

bool CGroup::IsMergeable() const {
    return IsRecruitGroup() || (m_firstMinion && m_firstMinion->FindSpell(kMergeMarkerHelper));
}

void CGroup::ResetSpritePose(CPlayer* player) {
    IKSKernel* kernel = Kernel();
    m_facing = !player || !kernel || kernel->IsLocalPlayer(player) ? 0 : 2;
}

void CGroup::UpdateSprite(int flags) {
    if (IKSUI* ui = UI())
        ui->UpdateGroupSprite(this, flags);
}

void CGroup::DestroySprite() {
    if (IKSUI* ui = UI())
        ui->DestroyGroupSprite(this);
}

bool CGroup::CanAcceptMinion(YDCreature* minion) {
    if (!minion || !HasRoom())
        return false;
    if (minion->IsMonster())
        return true;
    return AllowsRecruitJoin(minion);
}

// Both sides can refuse with an answer below 5: the group is asked about the newcomer, then the
// newcomer about each member.
bool CGroup::AllowsRecruitJoin(YDCreature* minion) {
    if (RaiseEventWithMinion(ON_PLAN_RECRUIT_JOIN_GROUP, minion) < 5)
        return false;
    for (YDCreature* member = m_firstMinion; member;) {
        // Read before the event, because a member that a handler removes loses its link to the
        // next.
        YDCreature* next = member->GetNext();
        if (minion->RaiseEventWithMinion(ON_PLAN_RECRUIT_JOIN_GROUP, member) < 5)
            return false;
        member = next;
    }
    return true;
}

bool CGroup::CanJoin(CGroup* other) {
    if (!other)
        return true;
    // The total has to be tested here, because CanAcceptMinion sees only the other group's present
    // size. With 4 living minions joining 5, each alone would find room (5 < 8), but 9 is too
    // many; 3 joining 5 fit.
    if (GetSize() + other->GetSize() > kMaxGroupSize)
        return false;
    if ((!IsRecruitGroup() || !other->IsRecruitGroup()) && !GroupsShareJoinHelper(this, other))
        return false;
    for (YDCreature* m = m_firstMinion; m; m = m->GetNext())
        if (!other->CanAcceptMinion(m))
            return false;
    return true;
}

bool CGroup::TryJoin(CGroup* other) {
    if (!CanJoin(other))
        return false;
    JoinInto(other);
    return true;
}

void CGroup::JoinInto(CGroup* other) {
    if (!KS_CHECK(other != nullptr))
        return;
    // Raised while the minions are still in this group, since its events are delivered to them.
    RaiseEventWithGroups(ON_REMOVE_GROUP_FROM_GAME, this, other);
    while (YDCreature* minion = m_firstMinion) {
        RemoveMinion(minion);
        other->InsertMinion(minion, -1);
    }
    // Only now are all the minions in one list, so an infection from either group can reach those
    // of the other.
    other->SpreadInfections();
    other->UpdateSprite(2);
    RemoveGroupIfEmpty(this);
}

std::ostream& CGroup::Print(std::ostream& os) const {
    os << "Group ";
    WriteGroupNumber(os, this);
    os << ' ';
    return WritePosition(os, m_square ? m_square->GetPos() : CPoint(-1, -1));
}

namespace {

// Sides 0 and 1 are swapped against the player index: player 0 is stored as 1, player 1 as 0 and
// player 2 as 2. GroupPlayerOfSide undoes this, so side 1 reads back as player 0; the two must
// change together.
int32_t StoredGroupSide(IKSKernel* kernel, const CPlayer* player) {
    const int index = kernel ? kernel->GetPlayerIndex(player) : -1;
    return index == 0 ? 1 : index == 2 ? 2 : 0;
}

CPlayer* GroupPlayerOfSide(IKSKernel* kernel, int32_t side, const char* what) {
    if (side < 0 || side > 2)
        throw plat::ArchiveBadDataError(std::string("archive: ") + what + " names side " +
                                        std::to_string(side));
    return kernel->GetPlayer(side == 1 ? 0 : side == 0 ? 1 : 2);
}

} // namespace

// Reading must take the fields in the order they were written. The square is not among them, and
// the number is drawn anew from the game.
void CGroup::Serialize(plat::Archive& ar) {
    IKSKernel* kernel = Kernel();
    if (ar.IsStoring()) {
        ar.WriteInt32(StoredGroupSide(kernel, m_owner));
        ar.WriteInt32(StoredGroupSide(kernel, m_controller));
        ar.WriteInt32(m_firstMinion ? 1 : 0);
        if (m_firstMinion)
            ar.WriteObject(m_firstMinion);
        ar.WriteInt32(m_bot ? 1 : 0);
        ar.WriteInt32(m_facing);
        return;
    }
    SGameArchiveContext& context = SGameArchiveContext::Of(ar);
    SetGame(&context.Game());
    if (m_randomizer)
        m_randomizer->SetIndex(context.Game().NextGroupNumber());
    kernel = context.Game().Kernel();
    if (!kernel)
        throw plat::ArchiveError("archive: groups are read only into a game with a kernel");
    m_owner = GroupPlayerOfSide(kernel, ar.ReadInt32(), "a group's owner");
    m_controller = GroupPlayerOfSide(kernel, ar.ReadInt32(), "a group's controller");
    if (ar.ReadInt32() != 0) {
        SGameArchiveContext::SNesting nesting(context, nullptr);
        YDCreature* first = ar.ReadObjectAs<YDCreature>();
        if (!first)
            throw plat::ArchiveBadDataError("archive: a group with minions stores none");
        context.Place(first, "minion");
        first->SetPrevious(nullptr);
        m_firstMinion = first;
    }
    m_bot = ar.ReadInt32() != 0;
    const int32_t facing = ar.ReadInt32();
    if (facing < 0 || facing > 3)
        throw plat::ArchiveBadDataError("archive: a group faces " + std::to_string(facing));
    m_facing = facing;
}

// The minion is made head directly, without InsertMinion, so its own links stay as they are; it
// must have been unlinked first, as RemoveMinion does.
CDeadGroup::CDeadGroup(CPlayer* player, YDCreature* minion)
    : CGroup(SNoInit{}, player, player ? player->Game().DeadSquare() : nullptr) {
    SetFirstMinion(minion);
    if (minion)
        minion->SetGroup(this);
}

// Serialize reads a group's head as a YDCreature whatever its kind, so the concrete minion classes
// are entered under their own names; a new kind that is to be stored needs a line here.
void RegisterEntityArchiveClasses() {
    plat::ClassRegistry::Register<YDCreature>(YDCreature::kClassName, 1);
    plat::ClassRegistry::Register<CWarrior>(CWarrior::kClassName, 1);
    plat::ClassRegistry::Register<CArcher>(CArcher::kClassName, 1);
    plat::ClassRegistry::Register<COtherCreature>(COtherCreature::kClassName, 1);
    plat::ClassRegistry::Register<CGroup>(CGroup::kClassName, 1);
}
