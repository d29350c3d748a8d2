vz_bench(period_bench ${CMAKE_CURRENT_LIST_DIR}/period_bench.cpp DEPS vz_data)
