// The refusal, noting, replacement and late-child layers on the test world.
#include "kestrane/spells/_support/hel_justice_layers.h"

#include <algorithm>
#include <string>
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
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace hel_justice_layers_test {

// The cards made here answer GetId with these numbers. 9418 and 9419 are taken as well, as bare
// numbers in CArcherBane and in the group's consent test. kOtherId is the id of the foreign spell
// that gets refused, noted or priced.
constexpr int kBannerId = 9411;
constexpr int kSwitchId = 9412;
constexpr int kNoterId = 9413;
constexpr int kReplacerId = 9414;
constexpr int kChildId = 9415;
constexpr int kMotherId = 9416;
constexpr int kSentryId = 9417;
constexpr int kOtherId = 77;

// Starts with an empty list, so it refuses nothing until a test calls AddSquanderedId.
class CBanner final : public TSquanderId<ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using TSquanderId::TSquanderId;
    int GetId() const override { return kBannerId; }
    // The refusing layer pushes this name onto the reasons, and the test searches the verdict's
    // text for it, so the two strings must change together.
    std::string GetName() const override { return "Banner"; }
};

// Sits on one recruit and has its switch off until SetSquandering(true). The spell from
// CastAsPlayer has to match TCmpTT<kTargetMinion>, or the ward would let it through even when
// switched on.
class CSwitchedWard final : public TSquanders<TCmpTT<kTargetMinion>,
                                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>> {
public:
    using TSquanders::TSquanders;
    int GetId() const override { return kSwitchId; }
    std::string GetName() const override { return "Ward"; }
};

// Records the spells each noting layer hands on.
template <template <class, class> class TNote>
class CNoteRecorder final : public TNote<TCmpBool<1>, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>> {
public:
    using TNote<TCmpBool<1>, ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>::TNote;
    int GetId() const override { return kNoterId; }
    // Keeps the id and not the pointer, so the record holds no claim on the noted spell.
    void OnNoted(CSpell* spell) override { noted.push_back(spell->GetId()); }
    std::vector<int> noted;
};

// Replaces its target recruit by a Life archer.
class CReplacer final
    : public TReplaceRecruit<kHouseLifeBit, kClassArcher,
                             ESpell<YDCreatureSpell, kSpellTypeManifestation, kTargetRecruit>> {
public:
    using TReplaceRecruit::TReplaceRecruit;
    int GetId() const override { return kReplacerId; }
    // The base call must come first: it kills the placeholder and clears the pointer. Reading
    // GetPlaceholder() after it shows that the cleanup happened here already, and not only in the
    // second KillPlaceholder at the end of AddRecruit.
    void OnRecruitAdded(YDCreature* recruit) override {
        TReplaceRecruit::OnRecruitAdded(recruit);
        placeholderAfterAdd = GetPlaceholder();
        added = recruit;
    }
    // Stays null when OnRecruitAdded never runs, which is how the tests tell a failed creation
    // from a finished one.
    YDCreature* added = nullptr;
    // Null is also the starting value, so it tells something only once added is set. The
    // placeholder is made only for a group of one, so size 1 is the case that puts this to the
    // test.
    YDCreature* placeholderAfterAdd = nullptr;
};

// Kills every archer as it is created on the board: the creation of such a recruit fails.
class CArcherBane final : public ESpell<CSpell, kSpellTypeAlteration, kTargetWorld> {
public:
    using ESpell::ESpell;
    int GetId() const override { return 9418; }
    // Looks at the class code, so the placeholder, a swordsman, passes unharmed and its removal is
    // left to the card itself.
    void OnCreateRecruit(YDCreature* minion) override {
        if (minion && GetMinionClassCode(minion) == kClassArcher)
            minion->Kick(nullptr, this, 4);
    }
};

class CLateChild final : public ESpell<CSpell, kSpellTypeConjuration, kTargetWorld> {
public:
    using ESpell::ESpell;
    int GetId() const override { return kChildId; }
};

// The countdown starts at 2. The first new turn brings it to 1, where TSpDur_eq<1> holds and the
// child is cast; the second brings it to 0, and the mother leaves with her child.
class CLateMother final
    : public TCommenceOneChild<CLateChild, TSpDur_eq<1>,
                               TFinite2<2, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    using TCommenceOneChild::TCommenceOneChild;
    int GetId() const override { return kMotherId; }
};

// The sentry calls SStopHandDrawing with on = true as it comes into play and on = false as it
// leaves; the functor hands the kernel the opposite value, so true turns drawing off.
class CHandStopper final
    : public TScopeSentry<SStopHandDrawing, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TScopeSentry::TScopeSentry;
    int GetId() const override { return kSentryId; }
};

// A spell as a player casts it: for a card, not forced, with the given flags.
TCountedRef<CSpell> CastAsPlayer(CPlayer* owner, int id, unsigned flags = 0, bool card = true) {
    // The returned reference owns the spell. In Verdict(minion, CastAsPlayer(...).Get()) the
    // temporary lives until the end of the full expression, so the bare pointer stays valid for
    // the whole call.
    TCountedRef<CSpell> spell(new CTestMinionSpell(owner, id, nullptr));
    // Card and forced state are set explicitly because the noting layers pass over forced casts
    // and spells without a card.
    spell->SetHasCard(card);
    spell->SetForced(false);
    spell->SetCastFlags(static_cast<int>(flags));
    return spell;
}

// Asks the minion whether it would take the spell and folds the answer into one struct: code 1
// means accepted, anything else is a refusal whose reasons are in text.
SCastVerdict Verdict(YDCreature* minion, CSpell* spell) {
    SCastVerdict verdict;
    // IC reports acceptance through its return value, so the code is set by hand here; after a
    // refusal the code and text stay as IC left them.
    if (minion->IC(spell, 0, &verdict))
        verdict.code = 1;
    return verdict;
}

// Raises the phase event once for each of the players 0, 1 and 2. One call must count as a single
// turn for a spell: if the two-turn mother counted each raising, she would be gone after the first
// call.
void StartTurn(CTestWorld& world) {
    for (int i = 0; i < 3; ++i)
        world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
}

TEST(HelJusticeLayers, CastFlag100IsReadFromTheWholeFlagWord) {
    EXPECT_FALSE(HasCastFlag100(0));
    // Every bit of the low byte is set, yet the flag lies just above it.
    EXPECT_FALSE(HasCastFlag100(0xFF));
    EXPECT_TRUE(HasCastFlag100(0x100));
    EXPECT_TRUE(HasCastFlag100(0x180));
    // 0x280 is 0x200 + 0x80: larger than 0x100 but without that bit, so a comparison by size would
    // wrongly pass here.
    EXPECT_FALSE(HasCastFlag100(0x280));
}

// An empty list refuses nothing; an id on it is refused for every player, with the banner's name.
TEST(HelJusticeLayers, TheIdBanRefusesOnlyTheListedIdForEveryone) {
    CTestWorld world;
    TCountedRef<CBanner> banner(new CBanner(world.Red()));
    ASSERT_NE(CastSpell(banner.Get(), nullptr, 0), nullptr);
    YDCreature* minion = world.PlaceRecruits(1, {5, 5}, 1)->GetFirstMinion();

    EXPECT_EQ(Verdict(minion, CastAsPlayer(world.Blue(), kOtherId).Get()).code, 1);
    EXPECT_TRUE(banner->AddSquanderedId(kOtherId));
    // The second add finds the id, returns false and leaves the list at one entry, which the next
    // line checks.
    EXPECT_FALSE(banner->AddSquanderedId(kOtherId));
    EXPECT_EQ(banner->GetSquanderedIds(), std::vector<int>{kOtherId});
    // OnAllowEnchant looks at the spell's id and never at its controller, so the banner's own
    // player is refused too.
    for (CPlayer* caster : {world.Red(), world.Blue()}) {
        const SCastVerdict refused = Verdict(minion, CastAsPlayer(caster, kOtherId).Get());
        EXPECT_NE(refused.code, 1);
        EXPECT_NE(refused.text.find("Banner"), std::string::npos) << refused.text;
    }
    // The neighbouring id, 78, still passes: the list is matched by exact value.
    EXPECT_EQ(Verdict(minion, CastAsPlayer(world.Blue(), kOtherId + 1).Get()).code, 1);
}

TEST(HelJusticeLayers, TheSwitchedSquanderRefusesOnlyWhileOn) {
    CTestWorld world;
    YDCreature* minion = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    TCountedRef<CSwitchedWard> ward(new CSwitchedWard(world.Red()));
    ASSERT_NE(CastSpellOnMinion(ward.Get(), minion, nullptr, 0), nullptr);

    EXPECT_EQ(Verdict(minion, CastAsPlayer(world.Blue(), kOtherId).Get()).code, 1) << "off when made";
    // The switch is read through IsSquanderActive at each question, so the ward need not be cast
    // again for a change to count.
    ward->SetSquandering(true);
    const SCastVerdict refused = Verdict(minion, CastAsPlayer(world.Blue(), kOtherId).Get());
    EXPECT_NE(refused.code, 1);
    EXPECT_NE(refused.text.find("Ward"), std::string::npos);
    ward->SetSquandering(false);
    EXPECT_EQ(Verdict(minion, CastAsPlayer(world.Blue(), kOtherId).Get()).code, 1);
}

// Which spells each layer notes: forced casts and spells without a card never; spreading copies only after
// the enchantment and only the first.
TEST(HelJusticeLayers, EachNotingLayerPassesOverItsOwnKindOfCast) {
    // The last two rows part the layers. TNoteEnchant answers false to AcceptsFlaggedCast for any
    // flags, while TNotePostEnchant looks for kCastFirstCopy, so only the second layer notes the
    // first copy and neither notes a later one.
    struct SCase {
        const char* what;
        unsigned flags;
        bool card;
        bool forced;
        bool notedOnEnchant;
        bool notedOnPost;
    } const cases[] = {
        {"a player's card", 6, true, false, true, true},
        {"a forced cast", 7, true, true, false, false},
        {"no card", 6, false, false, false, false},
        {"a spreading copy", 6 | kCastSpreadCopy, true, false, false, false},
        {"the first spreading copy", 6 | kCastSpreadCopy | kCastFirstCopy, true, false, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTestWorld world;
        // New recorders for each row, so the counts start from 0.
        TCountedRef<CNoteRecorder<TNoteEnchant>> before(new CNoteRecorder<TNoteEnchant>(world.Red()));
        TCountedRef<CNoteRecorder<TNotePostEnchant>> after(new CNoteRecorder<TNotePostEnchant>(world.Red()));
        // The recorders are never cast; their hooks are called directly, so the game is set by
        // hand.
        before->SetGame(&world.Game());
        after->SetGame(&world.Game());
        TCountedRef<CSpell> spell = CastAsPlayer(world.Blue(), kOtherId, c.flags, c.card);
        // Must follow CastAsPlayer, which has already set forced to false.
        spell->SetForced(c.forced);
        before->OnEnchant(spell.Get());
        after->OnPostEnchant(spell.Get());
        EXPECT_EQ(before->noted.size(), c.notedOnEnchant ? 1u : 0u);
        EXPECT_EQ(after->noted.size(), c.notedOnPost ? 1u : 0u);
        // Each layer answers only its own event.
        before->OnPostEnchant(spell.Get());
        after->OnEnchant(spell.Get());
        // The lists keep growing within a row, so a layer that also answered the other's event
        // would show 2 here instead of 1.
        EXPECT_EQ(before->noted.size(), c.notedOnEnchant ? 1u : 0u);
        EXPECT_EQ(after->noted.size(), c.notedOnPost ? 1u : 0u);
    }
}

// The new recruit takes the target's place; a lone target's group lives on through the placeholder, which
// is gone afterwards.
TEST(HelJusticeLayers, TheReplacementTakesTheTargetsPlace) {
    // Size 1 takes the placeholder branch; size 3 leaves companions that hold the group together
    // without one.
    for (int size : {1, 3}) {
        SCOPED_TRACE(size);
        CTestWorld world;
        CGroup* group = world.PlaceRecruits(0, {5, 5}, size);
        std::vector<YDCreature*> before;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            before.push_back(m);
        // Size 1 gives index 0 and size 3 gives index 1, the middle recruit, so a newcomer merely
        // added at either end would be found in the wrong place.
        YDCreature* target = before[static_cast<size_t>(size / 2)];
        // Read before the cast, because the target dies during it.
        const int place = target->GetPositionInGroup();
        TCountedRef<CReplacer> card(new CReplacer(world.Red()));
        ASSERT_NE(CastSpellOnMinion(card.Get(), target, nullptr, 0), nullptr);

        ASSERT_NE(card->added, nullptr);
        EXPECT_EQ(card->placeholderAfterAdd, nullptr) << "killed once the recruit stands";
        EXPECT_EQ(world.Square(5, 5)->GetGroup(), group) << "the group lives on";
        EXPECT_FALSE(target->IsAlive());
        EXPECT_EQ(group->GetSize(), size);
        EXPECT_EQ(card->added->GetGroup(), group);
        EXPECT_EQ(card->added->GetPositionInGroup(), place);
        EXPECT_EQ(GetMinionClassCode(card->added), kClassArcher);
        int living = 0;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            if (m->IsAlive()) {
                ++living;
                // A placeholder is neither the new recruit nor one of those listed before the
                // cast, so a surviving one fails here. With size 3, two old recruits and the
                // archer make the 3 living.
                EXPECT_TRUE(m == card->added || std::find(before.begin(), before.end(), m) != before.end())
                    << "no placeholder left alive";
            }
        EXPECT_EQ(living, size);
    }
}

// When the new recruit cannot be made after the target died, no placeholder stays behind in its place.
TEST(HelJusticeLayers, AFailedReplacementLeavesNoPlaceholder) {
    CTestWorld world;
    // Has to be in play before the card is cast, since it acts at the moment of the archer's
    // creation.
    TCountedRef<CArcherBane> bane(new CArcherBane(world.Blue()));
    ASSERT_NE(CastSpell(bane.Get(), nullptr, 0), nullptr);
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    YDCreature* target = group->GetFirstMinion();
    TCountedRef<CReplacer> card(new CReplacer(world.Red()));
    CastSpellOnMinion(card.Get(), target, nullptr, 0);

    EXPECT_EQ(card->added, nullptr) << "the archer died as it was made";
    // OnRecruitAdded never ran, so it is the KillPlaceholder call in AddRecruit that cleared the
    // pointer.
    EXPECT_EQ(card->GetPlaceholder(), nullptr);
    EXPECT_FALSE(target->IsAlive());
    // The square may have no group left once its last recruit is dead; the loop then starts at
    // null and the count stays 0.
    const CGroup* left = world.Square(5, 5)->GetGroup();
    int living = 0;
    for (YDCreature* m = left ? left->GetFirstMinion() : nullptr; m; m = m->GetNext())
        living += m->IsAlive() ? 1 : 0;
    EXPECT_EQ(living, 0) << "no stray swordsman";
}

// Only the group's consent counts: a full group passes, a group that refuses joiners does not.
TEST(HelJusticeLayers, TheReplacementAsksTheGroupsConsentNotItsRoom) {
    CTestWorld world;
    CGroup* full = world.PlaceRecruits(0, {5, 5}, 8);
    TCountedRef<CReplacer> onFull(new CReplacer(world.Red()));
    onFull->SetGame(&world.Game());
    // The requirement is asked without a cast. A check for room would refuse this group of 8, but
    // CanRecruitJoin asks only GroupAllowsRecruitJoin.
    EXPECT_EQ(onFull->CheckRequirementOn(full->GetSquare()), kWalkNeutral);

    // Two recruits leave plenty of room, so the refusal below can come only from the scripted
    // answer.
    CGroup* closed = world.PlaceRecruits(0, {3, 3}, 2);
    STestSpellScript refuseJoiners;
    refuseJoiners.answers[ON_PLAN_RECRUIT_JOIN_GROUP] = kWalkRefuse;
    ASSERT_NE(CastTestHelper(closed->GetFirstMinion(), 9419, &refuseJoiners), nullptr);
    TCountedRef<CReplacer> onClosed(new CReplacer(world.Red()));
    onClosed->SetGame(&world.Game());
    EXPECT_EQ(onClosed->CheckRequirementOn(closed->GetSquare()), kWalkRefuse);
}

// The child comes at the first new turn and goes with the mother at the second; a mother gone before its
// first new turn never makes one.
TEST(HelJusticeLayers, TheLateChildComesAtTheFirstNewTurn) {
    CTestWorld world;
    TCountedRef<CLateMother> mother(new CLateMother(world.Red()));
    ASSERT_NE(CastSpell(mother.Get(), nullptr, 0), nullptr);
    // WantsChild returns false, so taking effect makes no child.
    EXPECT_EQ(mother->GetChild(), nullptr);
    StartTurn(world);
    // The counted reference keeps the child readable after it has left play with its mother, for
    // the IsDispelled check below.
    TCountedRef<CSpell> child(mother->GetChild());
    ASSERT_NE(child.Get(), nullptr);
    EXPECT_TRUE(child->IsInPlay());
    EXPECT_EQ(child->GetController(), world.Red());
    StartTurn(world);
    EXPECT_TRUE(mother->IsDispelled());
    EXPECT_TRUE(child->IsDispelled());

    TCountedRef<CLateMother> early(new CLateMother(world.Red()));
    ASSERT_NE(CastSpell(early.Get(), nullptr, 0), nullptr);
    // Dispelled before any new turn, she gets no OnFiniteTick, the one place where this mother
    // casts her child.
    early->Dispel();
    StartTurn(world);
    EXPECT_EQ(early->GetChild(), nullptr);
}

TEST(HelJusticeLayers, TheHandStopsDrawingWhileTheSentryIsInPlay) {
    CTestWorld world;
    // Drawing must be on at the start, or the later false would not prove that the sentry turned
    // it off.
    ASSERT_TRUE(world.Kernel().GetHandMode());
    TCountedRef<CHandStopper> stopper(new CHandStopper(world.Red()));
    ASSERT_NE(CastSpell(stopper.Get(), nullptr, 0), nullptr);
    EXPECT_FALSE(world.Kernel().GetHandMode());
    stopper->Dispel();
    EXPECT_TRUE(world.Kernel().GetHandMode());
}

// The second mana of the caster's house decides, whatever the first mana costs.
TEST(HelJusticeLayers, TheSecondManaComparatorReadsTheCastersHouse) {
    CTestWorld world;
    world.Red()->SetHouse(kHouseJustice); // Order first, Mystery second
    struct SCase {
        int order;
        int mystery;
        bool matches;
    } const cases[] = {{2, 0, false}, {0, 1, true}, {3, 2, true}, {0, 0, false}};
    for (const SCase& c : cases) {
        TCountedRef<CSpell> spell(new CTestMinionSpell(world.Red(), kOtherId, nullptr));
        // The spell is not cast, so it gets its game by hand; reading the current cost asks the
        // spells of both players.
        spell->SetGame(&world.Game());
        CSpellCost cost;
        cost.SetHouse(kHouseJustice);
        cost.SetCost(kManaOrder, c.order);
        cost.SetCost(kManaMystery, c.mystery);
        spell->SetCost(cost);
        // The comparator ignores its first argument, so null will do. For 2/0 it reads Mystery 0
        // and answers false despite the Order cost; for 3/2 it reads 2 and answers true.
        EXPECT_EQ(SHasSecondary()(nullptr, spell.Get()), c.matches) << c.order << "/" << c.mystery;
    }
}

} // namespace hel_justice_layers_test
