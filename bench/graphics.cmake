find_package(JPEG REQUIRED)
orb_benchmark(graphics_bench SOURCES graphics_bench.cpp
              DEPS mirovane_mvgraphics mirovane_mvblit platform_media JPEG::JPEG platform_core)
