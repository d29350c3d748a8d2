# report_dump: the text path of one report on the tables of two folders, its
# report text file's bytes on standard output (see bench/README.md).
add_executable(report_dump ${CMAKE_CURRENT_LIST_DIR}/report_dump.cpp)
target_link_libraries(report_dump PRIVATE vz_reports)
# The text path's code calls nothing of the widget, printing or sound
# libraries its modules link for their screens: recording only the libraries
# it calls spares every run loading and relocating them.
target_link_options(report_dump PRIVATE -Wl,--as-needed)
set_target_properties(report_dump PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
add_test(NAME bench_report_dump.LinksNoScreenLibrary
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:report_dump>
                 -DFORBIDDEN=Qt6Widgets|Qt6Gui|Qt6PrintSupport|Qt6Multimedia|Qt6Network|cups
                 -P ${PROJECT_SOURCE_DIR}/cmake/needed_libraries.cmake)
