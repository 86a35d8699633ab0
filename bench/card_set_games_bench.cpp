// A full two-kernel game of one card set: each player's deck built from a collection of three of every card
// of the set for one house, the drivers marching on the other keep, played in step until a keep falls.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/brannock/brannock.h"
#include "kestrane/spells/cordane/cordane.h"
#include "kestrane/spells/heliad/heliad.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "kestrane/spells/vessary/vessary.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/selements/houses.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Handed to Play as the bound on a game. One still undecided when it stops there is not Over, so
// PlaySetGame reports it as 0 rather than as a 400-turn game.
constexpr int kTurnLimit = 400;

// One game to its end; the turns it took, or 0 when it parted or did not end.
int PlaySetGame(const std::vector<int>& cards, uint32_t seed, int redHouse, int blueHouse) {
    // The same card list feeds the game here and the pool below, so the decks can only hold cards
    // the game was set up with. A new game is built on every call, so nothing carries over from
    // the one before.
    CLockstepGame game(seed, 6, cards);
    std::string error;
    if (!game.Red().LoadCardSetData(&error))
        return 0;
    // The option bits belong to a manager shared by the whole process, so they are saved here and
    // widened to all card sets only while the decks are dealt. The early return above comes before
    // the change and has nothing to undo.
    const uint32_t bits = GetLocalNinjaManager().GetBits();
    GetLocalNinjaManager().SetOptions(kAllCardSetsMask);
    CCardCollection pool('O');
    for (int id : cards)
        pool.SetQuantity(id, 3);
    // The result is kept instead of being tested at once, so that the old bits are put back on
    // success and on failure alike.
    const bool dealt = game.DealBuiltDecks(pool, redHouse, blueHouse);
    GetLocalNinjaManager().SetOptions(bits);
    if (!dealt)
        return 0;
    game.SetAttacking(true);
    const int played = game.Play(kTurnLimit);
    // Two things must hold: the turns played match the turns the game recorded, and the game is
    // over. For example, 400 turns played and recorded with both keeps standing still give 0.
    // Callers therefore read 0 only as failure.
    return played == static_cast<int>(game.Turns().size()) && game.Over() ? played : 0;
}

// Registration and the scopes are set up once, outside the timed loop. Each iteration then times
// all of PlaySetGame: building the game, loading the card set data, dealing the decks and playing
// to the end.
void RunSetGames(benchmark::State& state, const std::vector<int>& cards, uint32_t seed, int redHouse,
                 int blueHouse) {
    PT::TheLogStream().SetThreshold(kLogSystem);
    RegisterLockstepCards();
    SGameSpellsScope spells;
    // Declared before the scope that refers to it, because locals are destroyed in reverse order
    // and the presenter has to outlive that scope.
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    int turns = 0;
    for (auto _ : state) {
        turns = PlaySetGame(cards, seed, redHouse, blueHouse);
        // A failed game ends the run at once, so a time is never reported for games that broke off
        // early.
        if (turns == 0) {
            state.SkipWithError("the game parted or did not end");
            break;
        }
    }
    // Holds the count of the last game played, not a sum or an average; after a failure it is 0.
    state.counters["turns"] = turns;
}

// The card ids are collected while the arguments are evaluated, so this happens once, before
// RunSetGames registers anything and outside the timing. All four benchmarks pass the same seed
// and houses, which leaves the card list as the only input that differs between them.
void BM_VessaryFullGame(benchmark::State& state) {
    RunSetGames(
        state,
        CardIdsRegisteredBy({&RegisterVesAbominationSpells, &RegisterVesBodySpells, &RegisterVesDeathSpells,
                             &RegisterVesDespairSpells, &RegisterVesHopeSpells, &RegisterVesJusticeSpells,
                             &RegisterVesLifeSpells, &RegisterVesMakingSpells, &RegisterVesMindSpells,
                             &RegisterVesNatureSpells, &RegisterVesUnmakingSpells, &RegisterVesWarSpells}),
        5, kHouseJustice, kHouseMaking);
}
BENCHMARK(BM_VessaryFullGame)->Unit(benchmark::kMillisecond);

void BM_CordaneFullGame(benchmark::State& state) {
    RunSetGames(
        state,
        CardIdsRegisteredBy({&RegisterCorAbominationSpells, &RegisterCorBodySpells, &RegisterCorDeathSpells,
                             &RegisterCorDespairSpells, &RegisterCorHopeSpells, &RegisterCorJusticeSpells,
                             &RegisterCorLifeSpells, &RegisterCorMakingSpells, &RegisterCorMindSpells,
                             &RegisterCorNatureSpells, &RegisterCorUnmakingSpells, &RegisterCorWarSpells}),
        5, kHouseJustice, kHouseMaking);
}
BENCHMARK(BM_CordaneFullGame)->Unit(benchmark::kMillisecond);

void BM_HeliadFullGame(benchmark::State& state) {
    RunSetGames(
        state,
        CardIdsRegisteredBy({&RegisterHelAbominationSpells, &RegisterHelBodySpells, &RegisterHelDeathSpells,
                             &RegisterHelDespairSpells, &RegisterHelHopeSpells, &RegisterHelJusticeSpells,
                             &RegisterHelLifeSpells, &RegisterHelMakingSpells, &RegisterHelMindSpells,
                             &RegisterHelNatureSpells, &RegisterHelUnmakingSpells, &RegisterHelWarSpells}),
        5, kHouseJustice, kHouseMaking);
}
BENCHMARK(BM_HeliadFullGame)->Unit(benchmark::kMillisecond);

// Brannock's eight sphere files with Sibbal and the re-issued, odd-numbered and promotional cards.
void BM_BrannockSibbalFullGame(benchmark::State& state) {
    // Twelve registration functions, as in the other three benchmarks, though here only eight of
    // them go by sphere.
    RunSetGames(
        state,
        CardIdsRegisteredBy({&RegisterBraAbominationSpells, &RegisterBraBodySpells, &RegisterBraDeathSpells,
                             &RegisterBraDespairSpells, &RegisterBraHopeSpells, &RegisterBraJusticeSpells,
                             &RegisterBraLifeSpells, &RegisterBraMakingSpells, &RegisterFoopsSpells,
                             &RegisterNipsSpells, &RegisterPromotionalsSpells, &RegisterSibbalSpells}),
        5, kHouseJustice, kHouseMaking);
}
BENCHMARK(BM_BrannockSibbalFullGame)->Unit(benchmark::kMillisecond);

} // namespace
