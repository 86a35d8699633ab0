/*
 * Checks the two spell registries with small test creators: stored ids map to current ones, cards
 * and helpers stay apart, a made spell loses its card, and duplicate registrations show up in the
 * log. The registries are shared by the whole process, so each test that registers something opens
 * a SSpellRegistryScope first; its destructor undoes the registrations for the tests that follow.
 */
#include "kestrane/spells/_base/spell_factory.h"

#include <gtest/gtest.h>

#include <set>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "platform/loop/presenter.h"

namespace {

// A SpellCreator is a plain function pointer and can carry no data, so the id is a template
// argument and each id gets a function of its own.
template <int kId> CSpell* MakeTest(CPlayer* owner) {
    return new CTestMinionSpell(owner, kId, nullptr);
}

TEST(SpellFactory, NormalisesStoredIds) {
    struct Case {
        int stored, current;
    };
    // The first id above either large base gives 4097. The base 2000500001 itself is still counted
    // from the lower one, 2000500001 - 2000000001 + 4096 = 504096, while 2000000001 comes back
    // unchanged.
    for (const Case& c : {Case{2000500001 + 1, 4097}, Case{2000000001 + 1, 4097}, Case{2000500001, 504096},
                          Case{2000000001, 2000000001}, Case{666, 8198}, Case{667, 8193}, Case{672, 8199},
                          Case{4234, 4235}, Case{1000, 1000}})
        EXPECT_EQ(NormaliseSpellId(c.stored), c.current) << c.stored;
}

TEST(SpellFactory, CardsAndHelpersComeFromTheirOwnRegistries) {
    CTestWorld world;
    SSpellRegistryScope scope;
    RegisterSpellCreator(1096, &MakeTest<1096>);
    RegisterHelperCreator(1097, &MakeTest<1097>);
    // Id 1097 now stands in both registries, and the card creator makes a spell of id 5, so the id
    // of the result tells which registry answered.
    RegisterSpellCreator(1097, &MakeTest<5>);
    TCountedRef<CSpell> card(CreateSpellOrHelper(1096, world.Red()));
    TCountedRef<CSpell> helper(CreateSpellOrHelper(1097, world.Red()));
    ASSERT_TRUE(card && helper);
    EXPECT_EQ(card->GetId(), 1096);
    EXPECT_EQ(helper->GetId(), 1097); // above the last card id the helpers are asked
    EXPECT_EQ(CreateHelperById(1096, world.Red()), nullptr);
    EXPECT_EQ(CreateSpellById(2000, world.Red()), nullptr);
    // The game of a made spell is its owner's.
    EXPECT_EQ(card->Game(), &world.Game());
}

TEST(SpellFactory, MakeSpellTurnsACardIntoAHelperOfTheTargetType) {
    CTestWorld world;
    SSpellRegistryScope scope;
    RegisterSpellCreator(371, &MakeTest<371>);
    TCountedRef<CSpell> made(MakeSpell(371, world.Red(), 12));
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->HasCard());
    EXPECT_EQ(made->GetTargetType(), 12);
    RegisterSpellCreator(372, &MakeTest<372>);
    CSpell* named = CreateSpellById(372, world.Red());
    named->SetNameId(20);
    named->AddRef();
    named->Release();

    plat::ScriptedPresenter presenter;
    plat::PresenterScope installed(presenter);
    EXPECT_EQ(MakeSpell(9999, world.Red(), 0), nullptr);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_NE(presenter.Boxes()[0].text.find("9999!"), std::string::npos);
}

// Every id the game registers is registered once and makes a spell that answers that id.
TEST(SpellFactory, EveryRegisteredIdIsUniqueAndCreatable) {
    SSpellRegistryScope scope; // the game's spells and monsters stay out of the tests that run after this one
    SMonsterTableScope monsters;
    CTestWorld world;
    RegisterGameSpells();
    std::set<std::pair<int, bool>> seen;
    for (const SSpellRegistration& r : GetSpellRegistrations()) {
        // The pair is the key, so one id may be entered once as a card and once as a helper.
        EXPECT_TRUE(seen.insert({r.id, r.helper}).second) << "registered twice: " << r.id;
        TCountedRef<CSpell> spell(r.helper ? CreateHelperById(r.id, world.Red())
                                           : CreateSpellById(r.id, world.Red()));
        ASSERT_TRUE(spell) << r.id;
        EXPECT_EQ(spell->GetId(), r.id);
    }
}

TEST(SpellFactory, ARegistrationScopeFindsDuplicatesAndPutsTheRegistriesBack) {
    const size_t before = GetSpellRegistrations().size();
    {
        SSpellRegistryScope scope;
        RegisterHelperCreator(4900, &MakeTest<4900>);
        RegisterHelperCreator(4900, &MakeTest<4900>);
        std::set<int> ids;
        int duplicates = 0;
        for (const SSpellRegistration& r : GetSpellRegistrations())
            if (r.helper && !ids.insert(r.id).second)
                ++duplicates;
        EXPECT_EQ(duplicates, 1);
    }
    EXPECT_EQ(GetSpellRegistrations().size(), before);
    // The id is unknown again, so no creator runs and the null owner is not used.
    EXPECT_EQ(CreateHelperById(4900, nullptr), nullptr);
}

} // namespace
