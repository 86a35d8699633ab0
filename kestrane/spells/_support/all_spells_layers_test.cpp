// The walk over every spell in play, and the choice of the newest enchantment a player cast.
#include "kestrane/spells/_support/all_spells_layers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/spell_types.h"

namespace {

// Fills the players' spell lists with plain spells of chosen type, cast number and state, then
// checks which one the walk ends up holding. The fixture keeps every spell alive and owns a finder
// that copies the walk's result out for the assertions. One test runs a table of cases through
// ApplyAll; the other calls the list walks directly, to see their order and how a negative answer
// counts.
class CPlainInPlay final : public ESpell<CSpell, kSpellTypeAlteration, kTargetWorld> {
public:
    CPlainInPlay(CPlayer* owner, int id) : ESpell(owner), m_id(id) {}
    int GetId() const override { return m_id; }

private:
    int m_id;
};

// Remembers what the walk gave it.
class CNewestFinder final : public TApplyAllSpells<SSpIsTrumpable, SSpThunkMaxIndex,
                                                   ESpell<CSpell, kSpellTypeManifestation, kTargetWorld>> {
public:
    using TApplyAllSpells::TApplyAllSpells;
    int GetId() const override { return 9131; }
    // The action object is local to ApplyAll, so the held spell has to be copied here before it
    // goes. The raw pointer stays good because m_kept holds the spells.
    void OnAppliedAll(int total, SSpThunkMaxIndex& action) override {
        lastTotal = total;
        held = action.GetHeld();
    }
    // No walk of this finder can total -1, since its action answers 0 or 1; the start value
    // therefore shows that OnAppliedAll has not run.
    int lastTotal = -1;
    CSpell* held = nullptr;
};

struct SInPlay {
    int player;
    int id;
    int type;
    bool forced;
    int castNumber;
    bool dispelled = false;
};

class AllSpellsLayers : public ::testing::Test {
protected:
    // The finder is never put in a list; the test calls ApplyAll on it directly.
    AllSpellsLayers() : m_finder(new CNewestFinder(m_world.Red())) { m_finder->SetGame(&m_world.Game()); }

    // Sets type, forced flag, cast number and state before the spell enters the list. SetSpellType
    // replaces the alteration type of the class, so one class serves for every kind in the table.
    void Put(const SInPlay& s) {
        TCountedRef<CSpell> spell(new CPlainInPlay(m_world.Player(s.player), s.id));
        spell->SetGame(&m_world.Game());
        spell->SetSpellType(s.type);
        spell->SetForced(s.forced);
        spell->SetCastNumber(s.castNumber);
        spell->SetState(s.dispelled ? kSpellDispelled : kSpellInPlay);
        m_world.Player(s.player)->AddSpell(spell.Get());
        m_kept.push_back(spell);
    }
    int HeldId() const { return m_finder->held ? m_finder->held->GetId() : 0; }

    // Declared first because the finder is built from the world's red player; the finder and the
    // kept spells are also destroyed before it.
    CTestWorld m_world;
    TCountedRef<CNewestFinder> m_finder;
    std::vector<TCountedRef<CSpell>> m_kept;
};

TEST_F(AllSpellsLayers, TheNewestPlayedEnchantmentOfAnyPlayerIsHeld) {
    struct SCase {
        const char* what;
        std::vector<SInPlay> spells;
        int held;
    };
    const SCase cases[] = {
        {"nothing in play", {}, 0},
        {"the later cast wins, whoever holds it",
         {{0, 201, kSpellTypeAlteration, false, 7},
          {1, 202, kSpellTypeConjuration, false, 9},
          {0, 203, kSpellTypeConjuration, false, 8}},
         202},
        {"a forced alteration is never taken, however new",
         {{0, 211, kSpellTypeAlteration, false, 3}, {1, 212, kSpellTypeAlteration, true, 50}},
         211},
        {"manifestations and summonings are passed over",
         {{0, 221, kSpellTypeManifestation, false, 30},
          {1, 222, kSpellTypeSummoning, false, 31},
          {1, 223, kSpellTypeAlteration, false, 2}},
         223},
        {"the neutral player's spells take part",
         {{0, 231, kSpellTypeAlteration, false, 4}, {2, 232, kSpellTypeConjuration, false, 5}},
         232},
        {"a dispelled spell still in a list is offered",
         {{1, 241, kSpellTypeAlteration, false, 6, true}},
         241},
        {"only forced spells", {{0, 251, kSpellTypeConjuration, true, 12}}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // m_kept grows over all cases, so every earlier spell is taken from each player's list
        // first. Otherwise 202 with cast number 9 would still beat 211 with 3 in the forced case.
        for (int p = 0; p < 3; ++p) {
            for (const TCountedRef<CSpell>& old : m_kept)
                m_world.Player(p)->RemoveSpell(old.Get());
            m_world.Player(p)->PurgeRemovedSpells();
            ASSERT_EQ(m_world.Player(p)->GetSpellNode(), nullptr);
        }
        for (const SInPlay& s : c.spells)
            Put(s);
        const int total = m_finder->ApplyAll();
        EXPECT_EQ(HeldId(), c.held);
        // Compared with the returned total, not a fixed number, because the total depends on the
        // walk order: numbers 7, 8, 9 seen rising add 3, but 9 seen first adds 1.
        EXPECT_EQ(m_finder->lastTotal, total);
        if (c.held == 0) {
            // The first accepted spell always answers 1, so a total of 0 goes with nothing held.
            EXPECT_EQ(total, 0);
        }
    }
}

TEST_F(AllSpellsLayers, TheEdgePlayerIsWalkedFirstAndANegativeAmountEndsOnlyItsList) {
    // With blue as the edge player its list comes first, although red's spells were put in first.
    m_world.Kernel().SetEdgePlayer(m_world.Blue());
    for (const SInPlay& s : std::vector<SInPlay>{{0, 301, kSpellTypeAlteration, false, 1},
                                                 {0, 302, kSpellTypeAlteration, false, 2},
                                                 {1, 303, kSpellTypeAlteration, false, 3},
                                                 {1, 304, kSpellTypeAlteration, false, 4},
                                                 {2, 305, kSpellTypeAlteration, false, 5}})
        Put(s);
    std::vector<int> order;
    // The predicate and the action are named variables because the walk takes both by non-const
    // reference, which a temporary cannot bind to.
    auto always = [](CSpell*) { return true; };
    // 304 answers -3: blue's list ends there with 3 added; red's and the neutral player's go on.
    auto action = [&order](CSpell* spell) {
        order.push_back(spell->GetId());
        return spell->GetId() == 303 ? -3 : 1;
    };
    int total = 0;
    total += ApplyToPlayerSpells(m_world.Kernel().GetPlayerByEdge(true), always, action);
    total += ApplyToPlayerSpells(m_world.Kernel().GetPlayerByEdge(false), always, action);
    total += ApplyToPlayerSpells(m_world.Kernel().GetNeutralPlayer(), always, action);
    EXPECT_EQ(order, (std::vector<int>{303, 301, 302, 305}));
    // Blue's 303 answers -3, which adds 3 and ends that list before 304; red's two spells add 1
    // each and the neutral player's adds 1, giving 6.
    EXPECT_EQ(total, 3 + 2 + 1);
    EXPECT_EQ(ApplyToPlayerSpells(nullptr, always, action), 0);

    // Ties of the cast number keep the spell seen first (the edge player's).
    SSpThunkMaxIndex newest;
    CSpell* red = m_world.Red()->GetSpellNode()->GetSpell();
    CSpell* blue = m_world.Blue()->GetSpellNode()->GetSpell();
    // Blue's first spell, 303, goes from cast number 3 to 1, the number of red's 301. Shown
    // second, 301 meets an equal number and is refused.
    blue->SetCastNumber(red->GetCastNumber());
    EXPECT_EQ(newest(blue), 1);
    EXPECT_EQ(newest(red), 0);
    EXPECT_EQ(newest.GetHeld(), blue);
}

} // namespace
