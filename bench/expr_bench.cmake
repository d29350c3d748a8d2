vz_bench(expr_bench ${CMAKE_CURRENT_LIST_DIR}/expr_bench.cpp DEPS vz_table)
