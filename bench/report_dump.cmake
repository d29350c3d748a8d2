# report_dump: the text path of one report on the tables of two folders, its
# report text file's bytes on standard output (see bench/README.md).
add_executable(report_dump ${CMAKE_CURRENT_LIST_DIR}/report_dump.cpp)
target_link_libraries(report_dump PRIVATE vz_reports)
set_target_properties(report_dump PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
