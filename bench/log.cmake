orb_benchmark(log_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/log_bench.cpp DEPS pombrel_ptlog platform_core)
