orb_benchmark(events_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/events_bench.cpp DEPS kestrane_testing)
orb_benchmark(rules_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/rules_bench.cpp DEPS kestrane_services kestrane_testing)
