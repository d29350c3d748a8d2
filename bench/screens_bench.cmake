vz_bench(screens_bench ${CMAKE_CURRENT_LIST_DIR}/screens_bench.cpp
         DEPS vz_entries vz_registers vz_reports vz_backup vz_data vz_layout vz_bench_book_tables)
