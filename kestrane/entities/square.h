// CSquare: one cell of the board. It knows its cell, the groups standing on it (the first one stands
// there, the others are arriving), the structure built on it and the spells attached to it; its terrain is
// the terrain helper spell attached to it. The board creates and owns the squares.
//
// A square's cell is its cell in this client's board, that is in the local player's view (see the board).
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>

#include "kestrane/entities/recruit_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "platform/core/geometry.h"
#include "yd/ydnode/ydnode.h"

// How the arrivals on a square were settled: 0 to 4 settled, 5 and above look again.
enum EnumMoveResolution : int {
    kMoveEmpty = 0,
    kMoveAlone = 1,
    kMoveJoined = 2,
    kMoveLeaped = 3,
    kMoveRemoved = 4,
    kMovePending = 5,
    kMoveBounced = 6,
    kMoveSlidAway = 7,
    kMoveLeapedAndSlid = 8,
};

class CSquare : public CSpellTarget {
public:
    static constexpr const char* kClassName = "CSquare";

    CSquare() = default;
    // Deletes its group-list nodes (not the groups) and its structure.
    ~CSquare() override;

    const char* ClassName() const override { return kClassName; }
    // Reads one square record of the game's archive: the cell (which must be this square's), the group
    // standing on it, the structure, the animation's stored state. Writing records is the job of the tools.
    void Serialize(plat::Archive& ar) override;

    // --- cell ---
    const CPoint& GetPos() const { return m_pos; }
    int GetX() const { return m_pos.x; }
    int GetY() const { return m_pos.y; }
    void SetPos(CPoint cell) { m_pos = cell; }
    bool IsOnBoard() const { return m_pos.x != -1 && m_pos.y != -1; }
    // The cell in the local player's view: the cell itself.
    CPoint GetLocalViewPos() const { return m_pos; }
    // The cell in the red player's view, the order both clients share.
    CPoint GetBoardViewPos() const;
    // x² + y² of the cell difference.
    int GetDistance(const CSquare* other) const;
    // The smallest whole number not below the length of the cell difference.
    int GetStepDistance(const CSquare* other) const;

    // --- groups ---
    YDNode<CGroup>* GetGroups() const { return m_groups; }
    // The group standing on the square (the first of the list).
    CGroup* GetGroup() const { return m_groups ? m_groups->GetValue() : nullptr; }
    // Null: whether any group is here.
    bool HasGroup(const CGroup* group) const;
    static int CountGroups(const YDNode<CGroup>* head) { return head ? head->Count() : 0; }
    void AddGroup(CGroup* group);
    // When the group standing here leaves, the square's move arrows and selection go first.
    void RemoveGroup(CGroup* group);

    // --- structure ---
    bool HasStructure() const { return m_structureKind != kStructureNone && m_structure; }
    CRecruitFactory* GetStructure() const { return m_structure.get(); }
    int GetStructureKind() const { return m_structureKind; }
    void SetStructureKind(int kind) { m_structureKind = kind; }
    // -1 outside a keep's footprint; 0 on the keep's square, 1 to 4 on the squares around it.
    int GetStructurePart() const { return m_structurePart; }
    void SetStructurePart(int part) { m_structurePart = part; }
    // The square takes the structure (and deletes the one it held).
    void SetStructure(std::unique_ptr<CRecruitFactory> structure);
    // Puts a structure on a square that has none: the square's card enchantments are dispelled, it becomes
    // Plains, it takes the structure's kind.
    void InstallStructure(std::unique_ptr<CRecruitFactory> structure);
    // A town of the kernel's player of that index (0 red, 1 blue, 2 neutral).
    CTown* CreateTown(int playerIndex);
    // The player's keep with its footprint, a garrison of two warriors and two archers of the player's
    // nation, and six novices.
    CKeep* CreateKeep(int playerIndex);
    // A town made a colony by the colony helper, which takes the source spell's picture and cost.
    CTown* CreateColony(int playerIndex, CSpell* source);
    // Marks the keep's footprint: this square part 0, the squares in directions 1, 3, 2, 4 parts 1, 3, 2, 4.
    // False (nothing marked) when a neighbour is missing.
    bool MarkKeepFootprint(CPlayer* owner);
    // The square of the keep whose footprint covers this square: itself on the keep's square, the keep's
    // from a tower; null outside a footprint.
    CSquare* GetFootprintKeepSquare() const;
    // Takes a town off the square: deleted (its owner losing it) or handed back (the owner forgets this
    // square but stays its owner). Keeps are never removed: null.
    std::unique_ptr<CRecruitFactory> RemoveStructure(bool destroy);
    // Installs a structure taken from another square (an ownerless one becomes neutral) and binds it here.
    CRecruitFactory* PlaceStructure(std::unique_ptr<CRecruitFactory> structure);
    // Repaints the square, and for a keep the eight squares around it.
    void RedrawStructureArea();

    // --- drawing state kept with the square ---
    uint32_t GetMoveArrowBits() const { return m_moveArrowBits; }
    void SetMoveArrowBits(uint32_t bits) { m_moveArrowBits = bits; }
    uint32_t GetHighlightBits() const { return m_highlightBits; }
    void SetHighlightBits(uint32_t bits) { m_highlightBits = bits; }
    bool GetCanMoveMark() const { return m_canMove; }
    void SetCanMoveMark(bool on) { m_canMove = on; }
    bool GetStopAtEnd() const { return m_stopAtEnd; }
    bool GetAnimationParameter() const { return m_animationParameter; }
    int GetAnimationState() const { return m_animationState; }
    virtual void Repaint(int flags);

    // --- settling the groups that arrived in the movement phase ---
    // A group made to leap, or that slid on over ice, stands elsewhere with its move maybe pending: it is
    // named in *slid, so that its new square is settled too.
    int ResolveArrivals(CGroup** slid = nullptr);

    // --- spell target ---
    bool AddSpell(CSpell* spell) override;
    bool RemoveSpell(CSpell* spell) override;
    // A terrain spell first replaces the square's terrain spell.
    bool Enchant(CSpell* spell, unsigned castFlags) override;
    void UpdateForSpell(CSpell* spell, int flag) override;
    int DispelAll(CSpell* spell) override;
    // Square and terrain spells need cast-flag bit 4 on a square with a group and bit 2 on a structure or
    // a keep's footprint; structure spells need a structure (a keep's own square holds one, its towers do
    // not).
    bool IsTargetable(CSpell* spell, unsigned castFlags) override;
    bool IC(CSpell* spell, unsigned castFlags, SCastVerdict* out) override;
    // A square or terrain card that the square does not take says what stands in its way.
    void TryCast(CSpell* spell, SCastVerdict* out) override;
    std::ostream& Print(std::ostream& os) const override;
    // The world target: world spells hear every event raised on a square.
    CSpellTarget* GetParentTarget() const override;

private:
    static int SlidAway_(CGroup* group, CGroup** slid, int result);
    void ReplaceTerrainSpell_();

    CPoint m_pos{-1, -1};
    int m_structurePart = -1;
    int m_structureKind = kStructureNone;
    std::unique_ptr<CRecruitFactory> m_structure;
    YDNode<CGroup>* m_groups = nullptr;
    uint32_t m_moveArrowBits = 0;
    uint32_t m_highlightBits = 0;
    bool m_canMove = false;
    bool m_animationParameter = false;
    bool m_stopAtEnd = false;
    int m_holdFlag = 0;
    int m_animationState = 0;
};

// The square of the board's cells that are not playable, and the single off-board square on which the
// groups of minions that left the board stand: nothing can be cast on it, its own spells never hear an
// event (events go to the world's spells), and it is never drawn.
class CDeadSquare : public CSquare {
public:
    bool IC(CSpell*, unsigned, SCastVerdict*) override { return false; }
    int HandleEvent(SEvent* event) override;
    bool HookOnChain(int) const override { return true; }
    void Repaint(int) override {}
};

// Dispelling the spells of a target that a filter accepts. The functor answers a weight per spell; the
// weights are summed, and a negative weight stops the walk (the sum minus that weight is answered).
using SpellFilter = std::function<bool(const CSpell*)>;
using SpellFunctor = std::function<int(CSpell*)>;
int DispelMatching(CSpellTarget* target, const SpellFilter& filter, const SpellFunctor& functor);
// Every card enchantment (a card spell of type 3 or 4) but the spared one whose target type shares a bit
// with the mask (0: any).
SpellFilter SExceptSpell(const CSpell* spared, int targetTypeMask = 0);
// Dispels a spell and answers the weight.
SpellFunctor SDispel(int weight);
int DispelSpellsOnTarget(CSpellTarget* target, const CSpell* except, int weight);
