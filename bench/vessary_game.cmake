orb_benchmark(vessary_game_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vessary_game_bench.cpp
              DEPS kestrane_lockstep kestrane_spells_vessary kestrane_testing)
