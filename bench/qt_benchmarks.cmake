# The main of the benchmarks that need a QApplication.
add_library(vz_bench_qt STATIC ${CMAKE_CURRENT_LIST_DIR}/qt_benchmarks.cpp ${CMAKE_CURRENT_LIST_DIR}/qt_benchmarks.h)
target_include_directories(vz_bench_qt PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vz_bench_qt PUBLIC vz_table Qt6::Widgets benchmark::benchmark)
