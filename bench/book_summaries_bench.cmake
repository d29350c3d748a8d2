vz_bench(book_summaries_bench ${CMAKE_CURRENT_LIST_DIR}/book_summaries_bench.cpp DEPS vz_reports)
