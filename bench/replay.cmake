orb_benchmark(replay_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay_bench.cpp DEPS kestrane_lockstep)
