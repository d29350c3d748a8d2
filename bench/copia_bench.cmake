vz_bench(copia_bench ${CMAKE_CURRENT_LIST_DIR}/copia_bench.cpp DEPS vz_zip vz_data)
