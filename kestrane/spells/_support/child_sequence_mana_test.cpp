// A spell grown through a sequence of child helpers, and a mana kept by a spell, moved between owners and
// handed a recorded choice.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/child_sequence_mana.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_ids.h"

namespace {

class CSeqSquareSpell;
// A stage that tells its mother of its coming and going.
template <int kId>
using TSeqStage =
    THelper<kId, 0, TTellsMother<CSeqSquareSpell, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>;
using CStageA = TSeqStage<4931>;
using CStageB = TSeqStage<4932>;
using CStageC = TSeqStage<4933>;

constexpr EnumHelperId kStages[] = {EnumHelperId(CStageA::kId), EnumHelperId(CStageA::kId),
                                    EnumHelperId(CStageB::kId), EnumHelperId(CStageC::kId)};

// A square spell whose children stand on its square.
class CSeqSquareSpell final
    : public TSeqOneChild<CStageA, const EnumHelperId*, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using TSeqOneChild::TSeqOneChild;
    int GetId() const override { return 4934; }
    const EnumHelperId* GetChildSequence() override { return std::begin(kStages); }
    const EnumHelperId* GetChildSequenceEnd() override { return std::end(kStages); }
    CSpell* CreateChild() override {
        CSpell* child = TSeqOneChild::CreateChild();
        if (child)
            child->SetSquare(GetSquare());
        return child;
    }
};

struct SSeqWorld {
    SSpellRegistryScope registry;
    CTestWorld world;
    TCountedRef<CSeqSquareSpell> spell{new CSeqSquareSpell(world.Red())};

    SSeqWorld() {
        RegisterHelperCreator(CStageA::kId, CreateSpellOf<CStageA>);
        RegisterHelperCreator(CStageB::kId, CreateSpellOf<CStageB>);
        RegisterHelperCreator(CStageC::kId, CreateSpellOf<CStageC>);
    }
    CSquare* Square() { return world.Square(5, 5); }
};

TEST(ChildSequence, EqualNeighboursKeepTheChildAndTheLastChildStaysForGood) {
    SSeqWorld w;
    ASSERT_NE(CastSpellOnSquare(w.spell.Get(), w.Square(), nullptr, 0), nullptr);
    TCountedRef<CSpell> first(w.spell->GetChild());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetId(), CStageA::kId);
    EXPECT_EQ(first->GetController(), w.world.Red());
    EXPECT_EQ(first->GetMother(), w.spell.Get());
    EXPECT_EQ(w.Square()->FindSpell(CStageA::kId), first.Get());

    EXPECT_TRUE(w.spell->AdvanceChildSequence());
    EXPECT_EQ(w.spell->GetChild(), first.Get()) << "an equal id keeps the child";

    struct SStep {
        bool advanced;
        int child;
    } steps[] = {{true, CStageB::kId}, {true, CStageC::kId}, {false, CStageC::kId}, {false, CStageC::kId}};
    CSpell* last = first.Get();
    for (const SStep& s : steps) {
        SCOPED_TRACE(s.child);
        const bool changes = s.child != last->GetId();
        EXPECT_EQ(w.spell->AdvanceChildSequence(), s.advanced);
        CSpell* now = w.spell->GetChild();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->GetId(), s.child);
        EXPECT_EQ(now != last, changes);
        EXPECT_EQ(w.Square()->FindSpell(s.child), now);
        last = now;
    }
    EXPECT_TRUE(first->IsDispelled());
    EXPECT_EQ(w.Square()->FindSpell(CStageA::kId), nullptr);
    EXPECT_EQ(w.Square()->FindSpell(CStageB::kId), nullptr);
    EXPECT_EQ(w.spell->GetChildCursor(), std::end(kStages));

    // Leaving play takes the child along.
    TCountedRef<CSpell> child(w.spell->GetChild());
    w.spell->DispelFromTarget();
    EXPECT_TRUE(child->IsDispelled());
    EXPECT_EQ(w.Square()->FindSpell(CStageC::kId), nullptr);
}

// A square spell whose mana is taken by the player who holds its square; it answers the recorded choices
// under the grove's id.
class CManaSquareSpell final : public TCapturableMana<ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>> {
public:
    using TCapturableMana::TCapturableMana;
    int GetId() const override { return 546; }
};

// Red's client; red's house makes Mystery first, blue's Clarity.
struct SManaWorld {
    CTestWorld world;
    TCountedRef<CManaSquareSpell> spell{new CManaSquareSpell(world.Red())};
    CPlayer* red = world.Red();
    CPlayer* blue = world.Blue();

    SManaWorld() {
        world.Kernel().SetTurn(1); // in play: a change of owner owes its new owner a choice
        red->SetHouse(kHouseDeath);
        blue->SetHouse(kHouseLife);
        CastSpellOnSquare(spell.Get(), Square(), nullptr, 0);
        for (CPlayer* p : {red, blue})
            for (int kind : {kManaClarity, kManaMystery})
                p->AddMana(kind, 2);
        world.Presenter().ClearCalls();
    }
    CSquare* Square() { return world.Square(5, 5); }
    int Pool(CPlayer* p, int kind) { return p->GetManaPool().GetRawCost(kind); }
    bool Chosen(int kind) {
        const auto& calls = world.Kernel().StandInCalls();
        return std::find(calls.begin(), calls.end(), "ChooseMana " + std::to_string(kind)) != calls.end();
    }
};

TEST(CapturableMana, AnOwnerTakesTheFirstManaOfItsHouse) {
    SManaWorld w;
    EXPECT_EQ(OwnersManaKind(w.red), kManaMystery);
    EXPECT_EQ(OwnersManaKind(w.blue), kManaClarity);
    EXPECT_EQ(OwnersManaKind(w.world.Neutral()), 0)
        << "each client sees another house for the neutral player";
    EXPECT_EQ(OwnersManaKind(nullptr), 0);
}

struct SCaptureCase {
    const char* name;
    int owner;     // -1: nobody owns the mana yet
    int ownerKind; // the kind the owner holds
    int holder;    // -1: no group on the square
    int fallback;  // -1: none
    bool captured; // what CaptureBySquareHolder answers
    int newOwner;  // -1: nobody
    int newKind;   // the kind stored afterwards
    int gaveBack;  // the old owner's pool of its kind fell by this
    bool recorded; // this client's kernel took the choice (the local player's)
    int gained;    // the new owner's pool of its kind rose by this here
};

// Nobody is asked at the capture: the new owner takes its house's first kind on both clients, and takes one
// of it at once, on its own client through the kernel (which records the choice) and on the other directly;
// both clients note that the new owner is to choose its kind with its next orders.
TEST(CapturableMana, TheSquaresHolderTakesTheManaAndTheOldOwnerGivesItsManaBack) {
    const SCaptureCase cases[] = {
        {"nobody on it: the fallback takes it", -1, 0, -1, 0, true, 0, kManaMystery, 0, true, 1},
        {"nobody on it, no fallback", -1, 0, -1, -1, false, -1, 0, 0, false, 0},
        {"nobody on it, owned: the fallback waits", 1, kManaClarity, -1, 0, false, 1, kManaClarity, 0, false,
         0},
        {"the opponent's group takes it", 0, kManaMystery, 1, 0, true, 1, kManaClarity, 1, false, 1},
        {"the local player's group takes it back", 1, kManaClarity, 0, 1, true, 0, kManaMystery, 1, true, 1},
        {"the owner's own group changes nothing", 0, kManaMystery, 0, 1, false, 0, kManaMystery, 0, false, 0},
    };
    for (const SCaptureCase& c : cases) {
        SCOPED_TRACE(c.name);
        SManaWorld w;
        CPlayer* owner = c.owner >= 0 ? w.world.Player(c.owner) : nullptr;
        if (owner) {
            w.spell->SetMana(c.ownerKind, owner);
            owner->AddMana(c.ownerKind, -1); // what taking it gave
        }
        if (c.holder >= 0)
            w.world.PlaceRecruits(c.holder, {5, 5}, 1);
        CPlayer* newOwner = c.newOwner >= 0 ? w.world.Player(c.newOwner) : nullptr;
        const int before = owner ? w.Pool(owner, c.ownerKind) : 0;
        const int newBefore = newOwner && c.newKind ? w.Pool(newOwner, c.newKind) : 0;
        const auto calls = w.world.Kernel().StandInCalls().size();

        EXPECT_EQ(w.spell->CaptureBySquareHolder(c.fallback >= 0 ? w.world.Player(c.fallback) : nullptr),
                  c.captured);
        EXPECT_EQ(w.spell->GetManaOwner(), newOwner);
        EXPECT_EQ(w.spell->GetManaKind(), c.newKind);
        EXPECT_EQ(w.world.Presenter().Count("AskManaKind"), 0);
        if (owner && owner != newOwner) {
            EXPECT_EQ(w.Pool(owner, c.ownerKind), before - c.gaveBack);
        }
        if (newOwner && c.newKind) {
            EXPECT_EQ(w.Pool(newOwner, c.newKind), newBefore + c.gained);
        }
        EXPECT_EQ(w.world.Kernel().StandInCalls().size() > calls && w.Chosen(c.newKind), c.recorded);
        EXPECT_EQ(newOwner && w.world.Kernel().IsManaChoiceOwed(w.Square(), newOwner), c.captured);
    }
}

// The owner gets one more of the kind in every income computation, whoever asks, and nobody else does.
TEST(CapturableMana, TheOwnerEarnsOneOfTheChosenKindPerIncome) {
    SManaWorld w;
    const int redClarity = w.red->GetManaIncome(kManaClarity);
    const int redMystery = w.red->GetManaIncome(kManaMystery);
    const int blueClarity = w.blue->GetManaIncome(kManaClarity);

    w.spell->SetMana(0, w.blue); // an owner without a kind earns nothing
    EXPECT_EQ(w.blue->GetManaIncome(kManaClarity), blueClarity);

    w.spell->SetMana(kManaClarity, w.red);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(w.red->GetManaIncome(kManaClarity), redClarity + 1);
        EXPECT_EQ(w.red->GetManaIncome(kManaMystery), redMystery);
        EXPECT_EQ(w.blue->GetManaIncome(kManaClarity), blueClarity);
    }
    // Under the opponent's control the mana still goes to its owner.
    w.spell->SetController(w.blue);
    EXPECT_EQ(w.red->GetManaIncome(kManaClarity), redClarity + 1);
}

// While a log is replayed the local player's capture gives it the first mana of its house at once, as in
// the game, and its choice, replayed with its orders, then comes through the square: the replay ends with
// the pools, the owner and the kind of the game.
TEST(CapturableMana, AReplayedCaptureAndChoiceEndAsInTheGame) {
    SManaWorld live;
    SManaWorld replayed;
    replayed.world.Kernel().SetOrdersMode(EOrdersMode::Replayed);
    for (SManaWorld* w : {&live, &replayed}) {
        SCOPED_TRACE(w == &live ? "live" : "replayed");
        EXPECT_TRUE(w->spell->CaptureBySquareHolder(w->red));
        EXPECT_EQ(w->spell->GetManaOwner(), w->red);
        EXPECT_EQ(w->spell->GetManaKind(), kManaMystery);
        EXPECT_EQ(w->Pool(w->red, kManaMystery), 3);
        EXPECT_EQ(w->world.Presenter().Count("AskManaKind"), 0);
        EXPECT_TRUE(w->world.Kernel().IsManaChoiceOwed(w->Square(), w->red));
        EXPECT_TRUE(SetManaThroughInterface(w->Square(), kManaWill, w->red));
    }
    EXPECT_EQ(replayed.spell->GetManaOwner(), replayed.red);
    EXPECT_EQ(replayed.spell->GetManaKind(), kManaWill);
    EXPECT_TRUE(replayed.Chosen(kManaWill));
    for (int kind : {kManaMystery, kManaWill}) {
        EXPECT_EQ(replayed.Pool(replayed.red, kind), live.Pool(live.red, kind)) << kind;
        EXPECT_EQ(replayed.red->GetManaIncome(kind), live.red->GetManaIncome(kind)) << kind;
    }
    EXPECT_EQ(replayed.Pool(replayed.red, kManaMystery), 2) << "the kind given at once was swapped";
}

// The town spell is asked before the grove; a spell under either id that keeps no mana is passed over, and
// a square with neither and no structure takes nothing.
TEST(CapturableMana, SetManaThroughInterfacePassesOverSpellsThatKeepNoMana) {
    SManaWorld w;
    TCountedRef<CSpell> impostor(new CTestSquareSpell(w.red, 559, nullptr));
    ASSERT_NE(CastSpellOnSquare(impostor.Get(), w.Square(), nullptr, 0), nullptr);
    EXPECT_TRUE(SetManaThroughInterface(w.Square(), kManaOrder, w.blue));
    EXPECT_EQ(w.spell->GetManaOwner(), w.blue);
    EXPECT_EQ(w.spell->GetManaKind(), kManaOrder);
    EXPECT_FALSE(w.Chosen(kManaOrder)) << "red's kernel records only red's choices";

    TCountedRef<CSpell> lone(new CTestSquareSpell(w.red, 546, nullptr));
    ASSERT_NE(CastSpellOnSquare(lone.Get(), w.world.Square(7, 7), nullptr, 0), nullptr);
    EXPECT_FALSE(SetManaThroughInterface(w.world.Square(7, 7), kManaOrder, w.red));
    EXPECT_FALSE(SetManaThroughInterface(nullptr, kManaOrder, w.red));
}

TEST(CapturableMana, OnlySingleManaBitsAreChosenKinds) {
    for (int kind : {kManaOrder, kManaStrife, kManaClarity, kManaMystery, kManaWill, kManaWorld})
        EXPECT_TRUE(IsChosenManaKind(kind)) << kind;
    for (int kind : {0, -1, 3, 48, 64, 128, 1 << 30})
        EXPECT_FALSE(IsChosenManaKind(kind)) << kind;
}

} // namespace
