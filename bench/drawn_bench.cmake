vz_bench(drawn_bench ${CMAKE_CURRENT_LIST_DIR}/drawn_bench.cpp DEPS vz_reports vz_bench_book_tables vz_bench_qt)
