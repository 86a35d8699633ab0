orb_benchmark(board_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/board_bench.cpp
              DEPS kestrane_ksui_game_controls kestrane_ksui_game_graphics kestrane_testing)
