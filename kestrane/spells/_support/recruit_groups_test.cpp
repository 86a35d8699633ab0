// New recruit groups made by a spell: how many recruits, for whom, and the spells the group and its
// minions get.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/recruit_groups.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

constexpr int kFirstListedId = 4996;
constexpr int kSecondListedId = 4997;

CSpell* MakeListedSpell(CPlayer* owner, int id) {
    auto* spell = new CTestMinionSpell(owner, id, nullptr);
    spell->SetHasCard(false);
    return spell;
}
// A helper creator receives the owner alone, so each id needs its own function.
CSpell* MakeFirstListed(CPlayer* owner) {
    return MakeListedSpell(owner, kFirstListedId);
}
CSpell* MakeSecondListed(CPlayer* owner) {
    return MakeListedSpell(owner, kSecondListedId);
}

// Two recruits, then none: a maker that stops early.
struct STwoThenFail {
    // The requested count is ignored. CreateGroup() does not look at the maker's result, so false
    // must change nothing but the number of recruits.
    bool operator()(CGroup* group, int) const {
        for (int i = 0; i < 2; ++i)
            CreateRecruitInGroup(group, group->GetSquare(), kHouseHopeBit, kClassArcher, -1);
        return false;
    }
};

template <PlayerChoiceName kChoice, class Maker>
class TMusterCard final
    : public TCreateRecruitGroup<kChoice, Maker, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>> {
public:
    using TCreateRecruitGroup<kChoice, Maker,
                              ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>::TCreateRecruitGroup;
    int GetId() const override { return 4998; }
    void CollectMinionSpells(CPlayer* player, std::vector<CSpell*>& spells) override {
        spells.push_back(MakeFirstListed(player));
        spells.push_back(MakeSecondListed(player));
        // Copied before AddSpellsToGroup() overwrites its own vector with the cast results, so
        // these stay the pointers first made.
        m_listed = spells;
    }
    void CollectGroupSpells(CPlayer* player, std::vector<CSpell*>& spells) override {
        auto* spell = new CTestGroupSpell(player, 4999, nullptr);
        spell->SetHasCard(false);
        spells.push_back(spell);
    }
    // Runs last, after the spells are given; m_created stays null when no group was made.
    void OnGroupCreated(CGroup* group) override { m_created = group; }

    std::vector<CSpell*> m_listed;
    CGroup* m_created = nullptr;
};

class RecruitGroups : public ::testing::Test {
protected:
    void SetUp() override {
        // The first minion gets the listed objects, but the later ones get copies made by id, so
        // both ids need a registered creator.
        RegisterHelperCreator(kFirstListedId, &MakeFirstListed);
        RegisterHelperCreator(kSecondListedId, &MakeSecondListed);
    }
    template <class Card> Card* Cast(int player, CPoint cell) {
        auto* card = new Card(m_world.Player(player));
        card->SetGame(&m_world.Game());
        // Held before the cast so that the returned pointer stays usable even if the cast ends the
        // card. There is one slot: a second Cast() in the same test lets go of the first card.
        m_keep = card;
        CastSpellOnSquare(card, m_world.Square(cell), nullptr, 0);
        return card;
    }
    static int Minions(const CGroup* g) {
        int n = 0;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            ++n;
        return n;
    }
    // Matches id and controller together, so a doubled spell or one cast for the wrong player both
    // miss the expected 1.
    static int SpellsOf(const CSpellTarget* target, int id, CPlayer* owner) {
        int n = 0;
        for (CSpellNode* node = target->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
            n += node->GetSpell()->GetId() == id && node->GetSpell()->GetController() == owner ? 1 : 0;
        return n;
    }

    SGameSpellsScope m_spells;
    CTestWorld m_world;
    // Declared last, so it is destroyed first and releases the card while the world still exists.
    TCountedRef<CSpell> m_keep;
};

TEST_F(RecruitGroups, TheFixedMakerMakesItsCountWhateverTheCallerAsks) {
    CGroup* group = CreateGroup(m_world.Red(), m_world.Square(5, 5));
    // The fixed count 4 replaces the 7 asked for. The extra parentheses keep the macro from
    // splitting its argument at the template commas.
    EXPECT_TRUE((TCreateFixedRecruits<4, kHouseHopeBit, kClassSwordsman>()(group, 7)));
    EXPECT_EQ(Minions(group), 4);
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext()) {
        EXPECT_EQ(m->GetHouse(), kHouseHopeBit);
        EXPECT_TRUE(MinionIsKind(m, kHouseHopeBit, kClassSwordsman));
    }
    CGroup* asked = CreateGroup(m_world.Red(), m_world.Square(6, 6));
    // A kCount of 0 leaves the caller's 3 in force.
    EXPECT_TRUE((TCreateFixedRecruits<0, kHouseHopeBit, kClassArcher>()(asked, 3)));
    EXPECT_EQ(Minions(asked), 3);
}

TEST_F(RecruitGroups, EveryMinionGetsTheListedSpellsAndTheGroupItsOwn) {
    using CCard =
        TMusterCard<kChooseTargetController, TCreateFixedRecruits<4, kHouseHopeBit, kClassSwordsman>>;
    // Player 1 is Blue, as is the group's controller below. The card's Activate() asks for 0
    // recruits, so the four come from the maker's own kCount.
    CCard* card = Cast<CCard>(1, {5, 5});
    CGroup* group = m_world.Square(5, 5)->GetGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(card->m_created, group);
    EXPECT_EQ(group->GetController(), m_world.Blue());
    ASSERT_EQ(Minions(group), 4);
    YDCreature* first = group->GetFirstMinion();
    ASSERT_EQ(card->m_listed.size(), 2u);
    // Compares pointers: only the first minion holds the listed objects, the other three hold
    // copies, which is why the loop below checks ids instead.
    EXPECT_EQ(first->FindSpell(kFirstListedId), card->m_listed[0]) << "the listed object itself";
    EXPECT_EQ(first->FindSpell(kSecondListedId), card->m_listed[1]);
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext()) {
        EXPECT_EQ(SpellsOf(m, kFirstListedId, m_world.Blue()), 1);
        EXPECT_EQ(SpellsOf(m, kSecondListedId, m_world.Blue()), 1);
        EXPECT_NE(m->FindSpell(4999), nullptr) << "the group spell covers every minion";
    }
    EXPECT_EQ(group->GetFirstMinion()->FindSpell(HInstallBot::kId), nullptr)
        << "choice 1 installs no computer";
}

TEST_F(RecruitGroups, AMakerThatStopsEarlyStillFinishesTheGroup) {
    using CCard = TMusterCard<kChooseNeutral, STwoThenFail>;
    // Player 0 casts, yet the neutral choice gives the group to Neutral, and CreateGroup() then
    // casts HInstallBot on it.
    CCard* card = Cast<CCard>(0, {5, 5});
    CGroup* group = m_world.Square(5, 5)->GetGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(card->m_created, group);
    EXPECT_EQ(group->GetController(), m_world.Neutral());
    EXPECT_EQ(Minions(group), 2);
    // The second minion has its copies although the maker returned false.
    EXPECT_NE(group->GetFirstMinion()->GetNext()->FindSpell(kSecondListedId), nullptr);
    EXPECT_NE(group->GetFirstMinion()->FindSpell(HInstallBot::kId), nullptr)
        << "a neutral group moves under the computer";
}

} // namespace
