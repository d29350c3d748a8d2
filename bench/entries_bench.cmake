vz_bench(entries_bench ${CMAKE_CURRENT_LIST_DIR}/entries_bench.cpp DEPS vz_entries)
