orb_benchmark(computer_game_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/computer_game_bench.cpp DEPS kestrane_aiplay)
