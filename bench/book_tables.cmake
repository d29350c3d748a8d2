# The cash book of 100,000 entries that the report and screen benchmarks build.
add_library(vz_bench_book_tables STATIC ${CMAKE_CURRENT_LIST_DIR}/book_tables.cpp ${CMAKE_CURRENT_LIST_DIR}/book_tables.h)
target_include_directories(vz_bench_book_tables PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vz_bench_book_tables PUBLIC vz_data vz_session vz_table)
