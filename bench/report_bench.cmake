vz_bench(report_bench ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp DEPS vz_reports vz_bench_book_tables)
