# table_probe: opens a table and takes a lock or an open, for checks from outside.
add_executable(table_probe ${CMAKE_CURRENT_LIST_DIR}/table_probe.cpp)
target_link_libraries(table_probe PRIVATE vz_table)
set_target_properties(table_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
