vz_bench(cdx_bench ${CMAKE_CURRENT_LIST_DIR}/cdx_bench.cpp DEPS vz_table)
