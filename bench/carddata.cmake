orb_benchmark(carddata_bench SOURCES carddata_bench.cpp DEPS orbhold_scard)
