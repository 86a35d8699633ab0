orb_benchmark(irc_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/irc_bench.cpp
              DEPS pombrel_ptcommservice pombrel_ptdata platform_core platform_loop)
