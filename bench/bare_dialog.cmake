# bare_dialog: a plain Qt dialog opened by a key, the yardstick of the screens'
# key-to-pixels times on an X display (see bench/README.md).
add_executable(bare_dialog ${CMAKE_CURRENT_LIST_DIR}/bare_dialog.cpp)
target_link_libraries(bare_dialog PRIVATE Qt6::Widgets)
set_target_properties(bare_dialog PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
