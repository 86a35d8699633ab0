orb_benchmark(card_set_games_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/card_set_games_bench.cpp
              DEPS kestrane_lockstep kestrane_spells_vessary kestrane_spells_cordane kestrane_spells_heliad kestrane_spells_sibbal kestrane_spells_brannock kestrane_testing)
