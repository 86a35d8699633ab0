/*
 * Holds one player's groups, structure squares, dead, spells and mana, and forwards its order
 * methods to an owned COrders. Spells leave in two steps: RemoveSpell marks and deactivates them,
 * and PurgeRemovedSpells later unlinks the marked nodes. The Raise methods wrap an event in a
 * record and pass it by way of HandleEvent to the spell list, where spells can change costs and
 * amounts through the pointers it carries. Living groups and structure squares have to be cleared
 * before the player is destroyed.
 */
#include "kestrane/entities/player.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/target_ref.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_assay.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_trace.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The hand sweep's filter for the cards whose revolving cost moves on.
constexpr int kRevolvingCosts = 32;

// Copies the values out, so that a caller may delete groups or unlink nodes while it goes through
// them. A null list gives an empty vector.
template <class T> std::vector<T*> Snapshot(const YDNode<T>* list) {
    std::vector<T*> items;
    for (const YDNode<T>* n = list; n; n = n->GetNext())
        items.push_back(n->GetValue());
    return items;
}

} // namespace

CPlayer::CPlayer(CGameContext& game, int index)
    : m_game(game), m_index(index), m_orders(std::make_unique<COrders>()) {}

CPlayer::~CPlayer() {
    // The orders go first, while the groups and spells that their lists point to still exist.
    m_orders.reset();
    // ClearGroups and ClearFactories empty these two lists and are expected to have run by now.
    KS_CHECK(m_groups == nullptr && m_structureSquares == nullptr);
    // DeleteList frees nodes but not the groups in them, so the groups are deleted separately.
    for (CGroup* group : Snapshot(m_deadGroups))
        delete group;
    YDNode<CGroup>::DeleteList(m_deadGroups);
    CSpellNode::DeleteList(m_spells);
    CSpellNode::DeleteList(m_defunctSpells);
    YDNode<CGroup>::DeleteList(m_groups);
    YDNode<CSquare>::DeleteList(m_structureSquares);
}

// The mask is derived only here, so a house set in another way would leave the two out of step.
void CPlayer::SetHouse(int house) {
    m_house = house;
    m_houseMask = HouseToMaskNoCheck(house);
}

std::vector<CGroup*> CPlayer::SnapshotGroups() const {
    return Snapshot(m_groups);
}

// Gives the first keep in list order, or null if the player holds none.
CRecruitFactory* CPlayer::GetKeep() const {
    for (const YDNode<CSquare>* n = m_structureSquares; n; n = n->GetNext())
        if (const CSquare* s = n->GetValue(); s && s->GetStructureKind() == kStructureKeep)
            return s->GetStructure();
    return nullptr;
}

// Reading uses the claim up: a second call gives 0 until a new claim is made.
int CPlayer::TakeEdgeClaim() {
    const int claim = m_edgeClaim;
    m_edgeClaim = 0;
    return claim;
}

// One flag serves both players: if the local side has the edge, true == true holds for the local
// player and false == true fails for the other; if not, the results swap. Without a kernel neither
// has it.
bool CPlayer::HasEdge() const {
    IKSKernel* kernel = m_game.Kernel();
    return kernel && kernel->IsLocalPlayer(this) == kernel->LocalHasEdge();
}

void CPlayer::AddSquare(CSquare* square) {
    YDNode<CSquare>::Append(m_structureSquares, square);
}

void CPlayer::RemoveSquare(CSquare* square) {
    if (!KS_CHECK(m_structureSquares != nullptr))
        return;
    YDNode<CSquare>::Remove(m_structureSquares, square);
}

void CPlayer::AddGroup(CGroup* group) {
    if (!KS_CHECK(group != nullptr))
        return;
    YDNode<CGroup>::Append(m_groups, group);
}

// The move order goes too, or the orders would still point to a group that the player no longer
// lists. The group itself is not deleted.
void CPlayer::ForgetGroup(CGroup* group) {
    m_orders->RemoveMove(group);
    YDNode<CGroup>::Remove(m_groups, group);
}

STrainOrders& CPlayer::GetTrainingOrders() {
    return m_orders->GetTrainingOrders();
}

bool CPlayer::AddTrainee(YDCreature* recruit) {
    return m_orders->AddTrainee(recruit);
}

int CPlayer::RemoveTrainee(YDCreature* recruit) {
    return m_orders->RemoveTrainee(recruit);
}

bool CPlayer::AddTrainOrder(YDCreature* recruit) {
    return AddTrainee(recruit);
}

void CPlayer::RemoveTrainOrder(YDCreature* recruit) {
    RemoveTrainee(recruit);
}

CSpellNode* CPlayer::GetPotentOrders() const {
    return m_orders->GetPotents();
}

void CPlayer::SetPotentOrders(CSpellNode* head) {
    m_orders->SetPotents(head);
}

bool CPlayer::AddPotentOrder(CSpell* spell) {
    return m_orders->AddPotent(spell);
}

bool CPlayer::CancelPotentOrder(CSpell* spell) {
    return m_orders->CancelPotent(spell);
}

YDNode<CGroup>* CPlayer::GetMoveOrders() const {
    return m_orders->GetMoves();
}

void CPlayer::SetMoveOrders(YDNode<CGroup>* head) {
    m_orders->SetMoves(head);
}

bool CPlayer::HasMoveOrder(const CGroup* group) const {
    return m_orders->HasMove(group);
}

// A group with no planned move counts as stationary, and COrders::AddMove accepts that just for a
// bot.
bool CPlayer::AddMoveOrder(CGroup* group) {
    if (!KS_CHECK(group != nullptr))
        return false;
    const CGroupMove* move = group->PeekGroupMove();
    return m_orders->AddMove(group, !move || move->IsStationary());
}

void CPlayer::RemoveMoveOrder(CGroup* group) {
    m_orders->RemoveMove(group);
}

// The minion is wrapped in a group of its own, so that one graveyard list serves single minions
// and whole groups. PurgeDead deletes the wrapper.
void CPlayer::AddDeadMinion(YDCreature* minion) {
    YDNode<CGroup>::Append(m_deadGroups, new CDeadGroup(this, minion));
}

void CPlayer::AddDeadGroup(CGroup* group) {
    if (!group)
        return;
    group->DestroySprite();
    // A group listed twice would be deleted twice by PurgeDead.
    if (!HasDeadGroup(group))
        YDNode<CGroup>::Append(m_deadGroups, group);
}

void CPlayer::AddDefunctSpell(CSpell* spell) {
    if (!spell)
        return;
    // Detaching may give up the last reference, so the spell is held until the defunct list has
    // it.
    TCountedRef<CSpell> keep(spell);
    spell->DetachFromTarget();
    CSpellNode::AddSpellToList(m_defunctSpells, spell);
}

void CPlayer::PurgeDead() {
    for (CGroup* group : Snapshot(m_deadGroups))
        delete group;
    YDNode<CGroup>::DeleteList(m_deadGroups);
    CSpellNode::DeleteList(m_defunctSpells);
}

void CPlayer::TraceSpell_(const char* mark, const CSpellNode* node, const CSpell* spell) const {
    if (!m_game.Traces().logSpell)
        return;
    LogSpellLine(mark, node, spell, m_name);
}

// A spell is listed once. The trace marks tell the cases apart: "+=" starts the list, " @" finds
// the spell already there and "++" appends it.
void CPlayer::AddSpell(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return;
    if (!m_spells) {
        m_spells = new CSpellNode(spell);
        TraceSpell_("+=", m_spells, spell);
        return;
    }
    if (CSpellNode* node = m_spells->FindNode(spell)) {
        TraceSpell_(" @", node, spell);
        return;
    }
    m_spells->Add(spell);
    TraceSpell_("++", m_spells->FindNode(spell), spell);
}

// The moved spells end up in the order of the argument: with A, B, C, D listed, {B, A} gives C, D,
// B, A. Spells that are not listed or are marked removed are skipped, and so is a repeat, whose
// node has already left the list.
void CPlayer::MoveSpellsToEnd(const std::vector<CSpell*>& spells) {
    std::vector<CSpellNode*> moved;
    for (CSpell* spell : spells) {
        CSpellNode* node = m_spells ? m_spells->FindNode(spell) : nullptr;
        if (!node || node->IsRemoved())
            continue;
        CSpellNode::DetachNode(m_spells, node);
        moved.push_back(node);
    }
    if (moved.empty())
        return;
    // The end is looked up after the detaching, because the old last node may be among those
    // moved. If all were moved the list is empty, and the first of them becomes the new head.
    CSpellNode* last = m_spells;
    while (last && last->GetNextRaw())
        last = last->GetNextRaw();
    for (CSpellNode* node : moved) {
        if (last)
            last->Link(node);
        else
            m_spells = node;
        last = node;
    }
}

// The node stays in the list, marked, until PurgeRemovedSpells runs, so a walk that is under way
// keeps its links. False means that the spell was not listed or was already marked.
bool CPlayer::RemoveSpell(CSpell* spell) {
    CSpellNode* node = m_spells ? m_spells->FindNode(spell) : nullptr;
    if (!node || node->IsRemoved())
        return false;
    TCountedRef<CSpell> keep(spell);
    // Marked before it is deactivated: should Deactivate lead back here for the same spell, the
    // mark ends that call at once.
    node->MarkRemoved();
    TraceSpell_("d~", node, spell);
    spell->Deactivate();
    return true;
}

int CPlayer::PurgeRemovedSpells() {
    int purged = 0;
    for (CSpellNode* node = m_spells; node;) {
        // Read before the unlinking, after which the node can no longer be asked for its
        // successor.
        CSpellNode* next = node->GetNextRaw();
        if (node->IsRemoved()) {
            CSpell* spell = node->GetSpell();
            if (KS_CHECK(spell != nullptr)) {
                TCountedRef<CSpell> keep(spell);
                TraceSpell_("t-", node, spell);
                if (CSpellTarget* target = GetSpellTargetObject(spell))
                    target->DetachSpell(spell);
            }
            CSpellNode::UnlinkNode(m_spells, node);
            ++purged;
        }
        node = next;
    }
    return purged;
}

// Unlinks the node at once, marked or not, and neither deactivates the spell nor tells its target.
bool CPlayer::DetachSpell(CSpell* spell) {
    CSpellNode* node = m_spells ? m_spells->FindNode(spell) : nullptr;
    if (!node)
        return false;
    CSpellNode::UnlinkNode(m_spells, node);
    return true;
}

// Marks the spells without unlinking or deactivating them, so the nodes remain until
// PurgeRemovedSpells. The player's potents are cancelled as well.
bool CPlayer::ClearSpells() {
    std::ostringstream line;
    line << "ClearSpells[" << m_name << "]{";
    for (CSpellNode* n = m_spells; n; n = n->GetNextRaw()) {
        n->MarkRemoved();
        if (n->GetSpell())
            line << ' ' << n->GetSpell()->GetId();
    }
    line << " }.";
    Log(kLogTrace) << line.str() << std::endl;
    m_orders->ClearSpellOrders();
    return true;
}

bool CPlayer::ClearGroups() {
    Log(kLogTrace) << "ClearGroups[" << m_name << "]" << std::endl;
    if (m_groups) {
        // Copied first, because DeleteList frees the nodes through which the groups are reached.
        const std::vector<CGroup*> groups = Snapshot(m_groups);
        Log(kLogTrace) << "  Groups: Purging " << groups.size() << " nodes." << std::endl;
        YDNode<CGroup>::DeleteList(m_groups);
        for (CGroup* group : groups)
            delete group;
    }
    if (m_deadGroups) {
        const std::vector<CGroup*> groups = Snapshot(m_deadGroups);
        Log(kLogTrace) << "  Graveyard: Purging " << groups.size() << " nodes." << std::endl;
        YDNode<CGroup>::DeleteList(m_deadGroups);
        for (CGroup* group : groups)
            delete group;
    }
    return true;
}

// Only the list nodes are freed; the squares and their structures are left alone.
bool CPlayer::ClearFactories() {
    Log(kLogTrace) << "ClearFactories[" << m_name << "]" << std::endl;
    if (m_structureSquares) {
        Log(kLogTrace) << "  Factories: Deleting " << m_structureSquares->Count() << " nodes." << std::endl;
        YDNode<CSquare>::DeleteList(m_structureSquares);
    }
    return true;
}

int CPlayer::HandleEvent(SEvent* event) {
    return m_spells ? m_spells->Deliver(event, nullptr) : 5;
}

namespace {

template <class R> int RaiseOn(CPlayer& player, R& record) {
    // Lives until the function returns, so the time taken covers the whole delivery.
    SAssayTimeSentry timing(&player.Game().Assay(), record.m_event);
    return player.HandleEvent(&record);
}

} // namespace

int CPlayer::RaiseEvent(int event) {
    SNoEvent r(event);
    return RaiseOn(*this, r);
}

int CPlayer::RaiseSpellEvent(int event, CSpell* spell) {
    SSpEvent r(event, spell);
    return RaiseOn(*this, r);
}

int CPlayer::RaiseSpellListEvent(int event, CSpell* spell, CStringList* reasons) {
    SSpSLEvent r(event, spell, reasons);
    return RaiseOn(*this, r);
}

void CPlayer::RaiseStringEvent(int event, std::string* text) {
    SSEvent r(event, text);
    RaiseOn(*this, r);
}

void CPlayer::RaiseIntEvent(int event, int* value) {
    SiPEvent r(event, value);
    RaiseOn(*this, r);
}

void CPlayer::RaiseCostEvent(CSpell* spell, CSpellCost* cost) {
    SSpSCEvent r(ALTER_SPELL_COST, spell, cost);
    RaiseOn(*this, r);
}

// The player named in the record is the one whose mana is at stake and need not be the one whose
// spells hear of it: GetManaIncome sends the same record to both sides.
void CPlayer::RaiseManaEvent(int event, CPlayer* player, int* amount, int manaKind) {
    SPliPnEvent r(event, player, amount, manaKind);
    RaiseOn(*this, r);
}

// The structures' production is summed first, then the spells of both players may alter the sum
// through the pointer, those of the side with the edge before the other's. Without a kernel the
// plain sum stands.
int CPlayer::GetManaIncome(int manaKind) {
    int sum = 0;
    for (const YDNode<CSquare>* n = m_structureSquares; n; n = n->GetNext()) {
        CRecruitFactory* structure = n->GetValue() ? n->GetValue()->GetStructure() : nullptr;
        if (!KS_CHECK(structure != nullptr))
            continue;
        sum += structure->GetManaProduction(manaKind);
    }
    if (IKSKernel* kernel = m_game.Kernel())
        for (bool edge : {true, false})
            if (CPlayer* player = kernel->GetPlayerByEdge(edge))
                player->RaiseManaEvent(ALTER_MANA, this, &sum, manaKind);
    return sum;
}

void CPlayer::ProduceMana() {
    CSpellCost income;
    // Mana kinds are single bits, so the shift steps from one kind to the next.
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        income.AddCost(kind, GetManaIncome(kind));
    // Comes after the loop, so this event sees the income of all kinds together, already altered
    // by the players' spells.
    if (IKSKernel* kernel = m_game.Kernel())
        if (CRuleTarget* world = kernel->GetWorldTarget())
            world->RaiseEventWithPlayerCost(ALTER_MANA2, this, &income);
    // The pool is replaced and not added to: with 3 left over and an income of 5, the new turn
    // starts with 5.
    m_manaPool = income;
    if (IKSKernel* kernel = m_game.Kernel(); kernel && kernel->IsLocalPlayer(this))
        Log(kLogInfo) << "Mana: " << m_manaPool.ToString(m_house) << std::endl;
}

void CPlayer::AddMana(int manaKind, int delta) {
    IKSKernel* kernel = m_game.Kernel();
    const int after = m_manaPool.GetRawCost(manaKind) + delta;
    // With 2 in the pool and a delta of -3, after is -1. If orders can no longer change, the call
    // ends here and the pool keeps its 2.
    if (after < 0) {
        if (!kernel || !kernel->CanChangeOrders())
            return;
        // Only the local player's potents are this client's to take back, and only they pay for its own
        // pool: another player's shortfall (the opponent's training rebuilt from its orders, the computer's
        // side of a game on this kernel) leaves them alone and stays short, as it does on that player's
        // client once its own potents are gone.
        if (kernel->IsLocalPlayer(this)) {
            Log(kLogDetail) << "CP::AM(" << GetManaName(manaKind) << ", " << delta << ") = " << after
                            << ", uncasting last potent!" << std::endl;
            const bool uncast = kernel->Cards().UncastLastPotentOfMana(manaKind);
            Log(kLogDetail) << "  uncasting " << (uncast ? "ok" : "failed") << std::endl;
        }
    }
    // Added to the pool as it stands now. The value in after was worked out before the uncasting,
    // which may have changed the pool.
    m_manaPool.AddCost(manaKind, delta);
    if (IKSUI* ui = m_game.UI())
        ui->UpdateManaDisplayOf(this);
}

// A shortfall that AddMana left in the pool reads as 0 here; the pool itself keeps it.
CSpellCost CPlayer::GetAvailableMana() const {
    CSpellCost available = m_manaPool;
    available.RaiseTo(0);
    return available;
}

bool CPlayer::CanAffordSpell(CSpell* spell) {
    if (!spell)
        return false;
    // Costs are waived only if the game allows developer rules and the option is set as well.
    if (m_game.AllowsDeveloperRules() && IsOptionSet("Debug", "NoCastCosts", 0))
        return true;
    const CSpellCost available = GetAvailableMana();
    const CSpellCost cost = spell->GetCurrentCost();
    // Each kind must cover its own share: plenty of one does not make up for a lack of another.
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        if (available.GetCost(kind) < cost.GetCost(kind))
            return false;
    return true;
}

// Takes the cost off without testing that the pool covers it, which is what CanAffordSpell is for.
void CPlayer::PaySpell(CSpell* spell) {
    if (!spell)
        return;
    const CSpellCost cost = spell->GetCurrentCost();
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        m_manaPool.AddCost(kind, -cost.GetCost(kind));
    if (IKSKernel* kernel = m_game.Kernel(); kernel && kernel->IsLocalPlayer(this))
        Log(kLogInfo) << "Mana: " << m_manaPool.ToString(m_house) << " after paying for " << spell->GetName()
                      << std::endl;
    if (IKSUI* ui = m_game.UI())
        ui->UpdateManaDisplayOf(this);
}

// The reverse of PaySpell. Both read the current cost, so the pool returns to its old value
// provided the cost has not changed in between.
void CPlayer::RefundSpell(CSpell* spell) {
    if (!spell)
        return;
    const CSpellCost cost = spell->GetCurrentCost();
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        m_manaPool.AddCost(kind, cost.GetCost(kind));
    if (IKSUI* ui = m_game.UI())
        ui->UpdateManaDisplayOf(this);
}

void CPlayer::BeginTurn() {
    for (CGroup* group : Snapshot(m_groups))
        group->BeginTurn();
    // Each client turns the revolving costs of its own hand only: the cast order carries the cost.
    if (IKSKernel* kernel = m_game.Kernel(); kernel && kernel->IsLocalPlayer(this))
        kernel->Cards().SweepHandCards(kRevolvingCosts);
    // Starts the trainee numbering over; this method itself leaves potents and move orders as they
    // are.
    m_orders->ClearTraining();
}

// Works on copies at both levels, since a kick can take a minion out of its group and may cost the
// player the group. Hit points are read just before each kick, not when the copy is made.
void CPlayer::KillExhaustedMinions() {
    for (CGroup* group : Snapshot(m_groups)) {
        std::vector<YDCreature*> minions;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            minions.push_back(m);
        for (YDCreature* m : minions)
            if (m->GetHitPoints() <= 0)
                m->Kick(nullptr, nullptr, kKillInCombat);
    }
}

void CPlayer::SpreadGroupInfections() {
    for (CGroup* group : Snapshot(m_groups))
        group->SpreadInfections();
}

void CPlayer::UpdateGroupControllers() {
    for (CGroup* group : Snapshot(m_groups))
        group->UpdateController(this);
}

void CPlayer::Serialize(plat::Archive& ar) {
    if (ar.IsStoring()) {
        // The index is stored as a flag and turned back on reading: 0 is written as 1 and read as
        // 0, 1 is written as 0 and read as 1. It can therefore tell just two players apart.
        ar.WriteInt32(m_index == 0 ? 1 : 0);
        ar.WriteObject(m_spells);
        return;
    }
    // Spells join this list while they are read, so it has to be empty beforehand or old and new
    // ones would mix.
    if (!KS_CHECK(m_spells == nullptr))
        throw plat::ArchiveBadDataError("archive: a player is read over its spells");
    m_index = ar.ReadInt32() != 0 ? 0 : 1;
    // Reading the list re-creates and casts every spell (they join this player's list as they are
    // carried out); the list that carried them is not kept.
    CSpellNode* chain = ar.ReadObjectAs<CSpellNode>();
    if (!chain)
        return;
    // A list the archive names a second time belongs to another player already: refused before it is owned.
    SGameArchiveContext& context = SGameArchiveContext::Of(ar);
    // Has to come before the unique_ptr below: if this throws, nothing here owns the chain yet,
    // and it is not deleted under its other owner.
    context.Place(chain, "spell list");
    context.KeepUntilDone(std::unique_ptr<CSpellNode>(chain));
}
