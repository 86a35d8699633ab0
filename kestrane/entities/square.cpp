/*
 * Keeps one board cell as a spell target with a list of groups and an optional structure. AddGroup
 * and RemoveGroup maintain the list, whose first entry is the group standing there, and
 * ResolveArrivals settles the first two groups through the game's arrival rules, answering a code
 * that says whether to look again. Casting passes through TryCast, IC and IsTargetable, which
 * combine the base class's tests with what occupies the cell. Serialize fills a still empty square
 * from an archive. The free functions at the end dispel filtered spells from any spell target, not
 * just squares.
 */
#include "kestrane/entities/square.h"

#include <cmath>
#include <ostream>
#include <vector>

#include "kestrane/entities/arrival_rules.h"
#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "pombrel/ptlog/logstream.h"

CSquare::~CSquare() {
    YDNode<CGroup>::DeleteList(m_groups);
}

CPoint CSquare::GetBoardViewPos() const {
    IKSKernel* kernel = Kernel();
    if (!IsOnBoard() || !kernel || kernel->IsLocalRed())
        return m_pos;
    // A half turn of the 12 by 12 board: (3, 4) becomes (8, 7). The off-board cell has to return
    // earlier, or (-1, -1) would turn into (12, 12).
    return CPoint(11 - m_pos.x, 11 - m_pos.y);
}

// The result stays squared: a difference of 3 and 4 gives 25, so ranges compared with it must be
// squared as well.
int CSquare::GetDistance(const CSquare* other) const {
    const int dx = other->m_pos.x - m_pos.x;
    const int dy = other->m_pos.y - m_pos.y;
    return dx * dx + dy * dy;
}

int CSquare::GetStepDistance(const CSquare* other) const {
    const int squared = GetDistance(other);
    int root = static_cast<int>(std::sqrt(static_cast<double>(squared)));
    // The first loop corrects a root that came out too high, the second rounds up: 2 starts at 1
    // and ends at 2, while 25 stays at 5.
    while (root * root > squared) // integer ceiling of the root, exact for every board distance
        --root;
    while (root * root < squared)
        ++root;
    return root;
}

bool CSquare::HasGroup(const CGroup* group) const {
    if (!group)
        return m_groups != nullptr;
    for (const YDNode<CGroup>* n = m_groups; n; n = n->GetNext())
        if (n->GetValue() == group)
            return true;
    return false;
}

void CSquare::AddGroup(CGroup* group) {
    if (!KS_CHECK(group != nullptr))
        return;
    // Appending keeps the standing group first, which is what GetGroup() answers; a newcomer
    // queues behind it.
    YDNode<CGroup>::Append(m_groups, group);
    group->SetSquare(this);
}

void CSquare::RemoveGroup(CGroup* group) {
    if (!m_groups)
        return;
    // Only the departure of the first group clears the marks; an arriving group that leaves does
    // not touch them.
    if (m_groups->GetValue() == group) {
        m_moveArrowBits = 0;
        m_highlightBits = 0;
        if (IKSUI* ui = UI())
            ui->IsObjectShown(this);
    }
    YDNode<CGroup>::Remove(m_groups, group);
}

// The kind is not set here. HasStructure() needs both the object and a kind other than
// kStructureNone, so SetStructureKind() has to go with this call.
void CSquare::SetStructure(std::unique_ptr<CRecruitFactory> structure) {
    m_structure = std::move(structure);
}

void CSquare::Repaint(int flags) {
    if (IKSUI* ui = UI())
        ui->RepaintSquare(this, flags);
}

// Names the group for the caller, if it asked, and passes the result through so that both fit in
// one return.
int CSquare::SlidAway_(CGroup* group, CGroup** slid, int result) {
    if (slid)
        *slid = group;
    return result;
}

// Handles at most the two leading groups in one call. With more groups on the square the caller
// has to repeat it while the answer is 5 or above.
int CSquare::ResolveArrivals(CGroup** slid) {
    CGameContext* game = Game();
    IArrivalRules* rules = game ? game->Arrivals() : nullptr;
    if (!KS_CHECK(rules != nullptr))
        return kMoveEmpty;
    const auto [first, second] = rules->LeadingGroupsOfSquare(this);
    if (!first)
        return kMoveEmpty;
    if (!rules->IsMoveStationary(first)) {
        rules->CompleteMove(first);
        // Completing the move can carry the group off this square, so its presence is tested again
        // before it is treated as the occupant.
        if (!HasGroup(first))
            return SlidAway_(first, slid, kMoveSlidAway);
    }
    if (!second)
        return kMoveAlone;
    // The good result holds only if one group is left. With three groups, joining the second into
    // the first leaves two, and the answer is kMovePending.
    auto settled = [this](int whenOne) { return CountGroups(m_groups) == 1 ? whenOne : kMovePending; };
    // Joining needs the same controller, both groups mergeable and the second's consent; if one of
    // these fails, the second group has to give way.
    if (second->GetController() == first->GetController() && first->IsMergeable() && second->IsMergeable() &&
        second->CanJoin(first)) {
        rules->CompleteMove(second);
        if (!HasGroup(second))
            return SlidAway_(second, slid, kMoveSlidAway);
        second->JoinInto(first);
        return settled(kMoveJoined);
    }
    // A group that came from another square can be sent back. One whose move began here has
    // nowhere else to return to, so it must leap.
    if (rules->GetMoveFromSquare(second) != this) {
        rules->BounceBack(second);
        return kMoveBounced;
    }
    if (rules->LeapAway(second)) {
        // The landing square is noted before the move is completed, because completing it can
        // slide the group on to yet another square.
        CSquare* landing = second->GetSquare();
        rules->CompleteMove(second);
        if (!landing || !landing->HasGroup(second))
            return SlidAway_(second, slid, kMoveLeapedAndSlid);
        // Where it lands (over ice, maybe not where it was put) is for its own square to settle.
        if (slid)
            *slid = second;
        return settled(kMoveLeaped);
    }
    return settled(kMoveRemoved);
}

bool CSquare::AddSpell(CSpell* spell) {
    CSpellTarget::AddSpell(spell);
    if (IKSUI* ui = UI())
        ui->SelectGroupOnMap(this);
    return true;
}

bool CSquare::RemoveSpell(CSpell* spell) {
    // Holds the spell through the base class's removal, which may drop another reference; the
    // spell is still used afterwards.
    TCountedRef<CSpell> keep(spell);
    const bool removed = CSpellTarget::RemoveSpell(spell);
    if (removed) {
        // The repaint comes before SetSquare(nullptr), which makes the spell forget the square to
        // repaint.
        if (CSquare* square = spell->GetSquare())
            square->Repaint(0);
        spell->SetSquare(nullptr);
    }
    return removed;
}

void CSquare::ReplaceTerrainSpell_() {
    for (CSpellNode* n = GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (CSpell* s = n->GetSpell(); s && s->GetTargetType() == 32) {
            s->DetachFromTarget();
            // Stops at the first match: detaching changes the list being walked, so the node must
            // not be used to go on.
            return;
        }
}

bool CSquare::Enchant(CSpell* spell, unsigned castFlags) {
    // The old terrain goes before the new spell is attached; afterwards the walk could find the
    // new one instead.
    if (spell && spell->GetTargetType() == 32)
        ReplaceTerrainSpell_();
    return CSpellTarget::Enchant(spell, castFlags);
}

void CSquare::UpdateForSpell(CSpell* spell, int flag) {
    RedrawSquare(this);
    if (spell && spell->GetTargetType() == 32 && flag)
        if (IKSUI* ui = UI())
            ui->RefreshPaneOf(this);
}

int CSquare::DispelAll(CSpell* spell) {
    const int dropped = CSpellTarget::DispelAll(spell);
    Repaint(0);
    return dropped;
}

// Minion, group and world spells fall to the default and are refused.
bool CSquare::IsTargetable(CSpell* spell, unsigned castFlags) {
    if (!spell)
        return false;
    const bool structureAllowed = (castFlags & kCastOnStructure) != 0;
    switch (spell->GetTargetType()) {
    case 16:
    case 32:
        if (m_groups && (castFlags & kCastOnGroupSquare) == 0)
            return false;
        if (HasStructure() && !structureAllowed)
            return false;
        // The squares around a keep hold no structure of their own, so HasStructure() misses them.
        // A part of 2, for example, still refuses the spell unless the structure flag is given.
        return m_structurePart == -1 || structureAllowed;
    case 64:
        // The keep's own square holds the keep: a structure spell lands there as on a town.
        return HasStructure();
    default:
        return false;
    }
}

bool CSquare::IC(CSpell* spell, unsigned castFlags, SCastVerdict* out) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    // The spell is bound to this square before the tests, and the binding stays when one of them
    // fails.
    spell->SetSquare(this);
    spell->SetGroup(nullptr);
    const char* failure = nullptr;
    if (!IsOnBoard())
        failure = "  CSq::IC() 0: Not a square!";
    else if (!IsTargetable(spell, castFlags))
        failure = "  CSq::IC() 1: IsTargetable() failed!";
    else if (!CSpellTarget::IC(spell, castFlags, out))
        failure = "  CSq::IC() 2: CST failed!";
    else if (spell->CheckRequirementOn(this) <= 4)
        failure = "  CSq::IC() 3: OCSR(sq) failed!";
    if (!failure)
        return true;
    // The reason is logged only when the caller passed no verdict to fill.
    if (!out)
        Log(kLogInfo) << failure << std::endl;
    return false;
}

void CSquare::TryCast(CSpell* spell, SCastVerdict* out) {
    CSpellTarget::TryCast(spell, out);
    // Only a WrongKind verdict that the base class left without words is completed; an existing
    // text is kept.
    if (!out || out->code != ECastVerdict::WrongKind || !out->text.empty() || !spell)
        return;
    // The square is a square: what refused the card is what stands on it.
    const int kind = spell->GetTargetType();
    if (kind != 16 && kind != 32)
        return;
    // The structure is asked first, because a keep's own square also has a part number (0) and
    // would otherwise be described as merely covered.
    if (HasStructure())
        out->text = "the keep or town on the square";
    else if (m_structurePart != -1)
        out->text = "the keep that covers the square";
    else if (m_groups)
        out->text = "the group on the square";
}

std::ostream& CSquare::Print(std::ostream& os) const {
    os << "Square ";
    return WritePosition(os, m_pos);
}

CSpellTarget* CSquare::GetParentTarget() const {
    IKSKernel* kernel = Kernel();
    return kernel ? kernel->GetWorldTarget() : nullptr;
}

int CDeadSquare::HandleEvent(SEvent* event) {
    // The event goes straight to the world target, bypassing the base class's handling; without
    // one the answer is 5.
    CSpellTarget* parent = GetParentTarget();
    return parent ? parent->HandleEvent(event) : 5;
}

// The reads must keep this order: cell, group flag and group, structure code and object, two
// flags, animation state. A bad value throws, and what was read before it stays on the square.
void CSquare::Serialize(plat::Archive& ar) {
    if (!KS_CHECK(ar.IsLoading()))
        throw plat::ArchiveError("archive: squares are written by the board tools only");
    SGameArchiveContext& context = SGameArchiveContext::Of(ar);
    const int32_t x = ar.ReadInt32();
    const int32_t y = ar.ReadInt32();
    // A record for another cell is rejected before anything on this square changes.
    if (CPoint(x, y) != m_pos)
        throw plat::ArchiveBadDataError("archive: the record of square " + TargetText(this) +
                                        " names cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    if (m_groups || m_structure)
        throw plat::ArchiveBadDataError("archive: square " + TargetText(this) + " is read twice");
    if (ar.ReadInt32() != 0) {
        auto group = std::make_unique<CGroup>();
        group->SetGame(Game());
        // The group joins the square before it is read, so it already has a square and a game
        // while its contents load.
        AddGroup(group.get());
        try {
            group->Serialize(ar);
        } catch (...) {
            // The list holds a plain pointer, so the group must leave it before the unique_ptr
            // deletes the group during unwinding.
            RemoveGroup(group.get());
            throw;
        }
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            m->SetGroup(group.get());
        // Once loading has succeeded the unique_ptr gives the group up, and the controller, if
        // there is one, lists it.
        CGroup* placed = group.release();
        if (CPlayer* controller = placed->GetController())
            controller->AddGroup(placed);
    }
    int32_t kind = kStructureNone;
    switch (const int32_t code = ar.ReadInt32()) {
    case 0:
        break;
    case 1:
        kind = kStructureTown;
        break;
    case 2:
        kind = kStructureKeepUnmarked;
        break;
    default:
        throw plat::ArchiveBadDataError("archive: structure code " + std::to_string(code));
    }
    m_structureKind = kind;
    if (CRecruitFactory* structure = ar.ReadObjectAs<CRecruitFactory>()) {
        context.Place(structure, "structure");
        // The square takes ownership before the checks below, so a structure that fails them is
        // still deleted with the square.
        m_structure.reset(structure);
        if (!structure->GetSquare())
            structure->SetSquare(this);
        else if (structure->GetSquare() != this)
            throw plat::ArchiveBadDataError("archive: the structure on square " + TargetText(this) +
                                            " names another square");
        // If the code and the object disagree, the object's own kind wins; the code alone counts
        // when no object follows.
        if (structure->GetStructureKind() != m_structureKind)
            m_structureKind = structure->GetStructureKind();
    }
    m_stopAtEnd = ar.ReadInt32() != 0;
    m_animationParameter = ar.ReadInt32() != 0;
    const int32_t state = ar.ReadInt32();
    if (state < 0 || state > 2)
        throw plat::ArchiveBadDataError("archive: animation state " + std::to_string(state));
    m_animationState = state;
}

int DispelMatching(CSpellTarget* target, const SpellFilter& filter, const SpellFunctor& functor) {
    if (!target)
        return 0;
    if (IKSUI* ui = target->UI())
        if (auto* square = dynamic_cast<CSquare*>(target))
            ui->RepaintSquare(square, 0);
    // The spells are copied first because dispelling changes the node list. The counted references
    // keep each one alive until its turn, when the filter is asked.
    std::vector<TCountedRef<CSpell>> spells;
    for (CSpellNode* n = target->GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (n->GetSpell())
            spells.emplace_back(n->GetSpell());
    int sum = 0;
    for (const TCountedRef<CSpell>& spell : spells) {
        if (!filter(spell.Get()))
            continue;
        const int weight = functor(spell.Get());
        // A negative weight still counts by its size: 1, 1, -1 gives 2 - (-1) = 3, and later
        // spells are left alone. The functor has already acted on the spell that stops the walk.
        if (weight < 0)
            return sum - weight;
        sum += weight;
    }
    return sum;
}

SpellFilter SExceptSpell(const CSpell* spared, int targetTypeMask) {
    // The spared spell is only compared by address, so null spares none. A mask of 48 accepts
    // target types 16 and 32 but not 64.
    return [spared, targetTypeMask](const CSpell* s) {
        const bool cardEnchantment = s->HasCard() && (s->GetSpellType() == 3 || s->GetSpellType() == 4);
        return cardEnchantment && s != spared &&
               (targetTypeMask == 0 || (s->GetTargetType() & targetTypeMask));
    };
}

// With weight -1 the walk in DispelMatching ends after the first dispelled spell and answers 1;
// with 0 all matches are dispelled but the sum stays 0.
SpellFunctor SDispel(int weight) {
    return [weight](CSpell* s) {
        s->DispelFromTarget();
        return weight;
    };
}

int DispelSpellsOnTarget(CSpellTarget* target, const CSpell* except, int weight) {
    if (!target)
        return 0;
    // The mask is left at 0, so target types do not matter; three matching enchantments at weight
    // 1 give 3.
    return DispelMatching(target, SExceptSpell(except), SDispel(weight));
}
