vz_bench(preview_bench ${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp DEPS vz_preview vz_layout vz_bench_qt)
