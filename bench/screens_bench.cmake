vz_bench(screens_bench ${CMAKE_CURRENT_LIST_DIR}/screens_bench.cpp
         DEPS vz_shell vz_layout vz_bench_book_tables vz_bench_qt)
