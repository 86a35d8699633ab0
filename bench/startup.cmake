orb_benchmark(startup_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp
              DEPS kestrane_ksapp kestrane_ksui_views kestrane_ksui_game_tiles)
