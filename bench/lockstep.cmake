orb_benchmark(lockstep_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/lockstep_bench.cpp DEPS kestrane_lockstep)
