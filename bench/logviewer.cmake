orb_benchmark(logviewer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/logviewer_bench.cpp DEPS kestrane_lockstep kestrane_logviewer)
