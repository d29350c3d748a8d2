# Helpers that keep every module's CMakeLists to one line: sources are the
# .cpp/.h files of the folder, tests follow the naming of tests/README.md.

# vz_library(<name> [SOURCES <files...>] DEPS <targets...>): a static library of
# the current folder, or of the files named when the folder holds two libraries
# that link different things.
function(vz_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(A_SOURCES)
    set(all ${A_SOURCES})
  else()
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  endif()
  add_library(${name} STATIC ${all})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# vz_tests(<name> DEPS <targets...>): every *_test.cpp of the folder becomes one
# GoogleTest program <name>; every tst_*.cpp becomes its own Qt Test program.
# *_helper.cpp files are built into each of them (shared fixtures of the folder).
# A GoogleTest case's ctest name starts with its program's name
# ("test_table.DbfFile.MemoTableGetsVersionF5AndAnFpt"), so that a run of some
# programs (scripts/test.sh --sanitize) selects their tests by name. A
# parameterized case is named by its suite's name generator
# ("test_table.KeyTypes/CdxRoundTrip.BuildInsertRemoveKeepTheTreeSorted/char1"),
# never by its printed parameter.
function(vz_tests name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB gtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB qtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_helper.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_helper.h)
  set(env "QT_QPA_PLATFORM=offscreen;VZ_FIXTURES_DIR=${VZ_FIXTURES_DIR}")
  if(gtests)
    add_executable(${name} ${gtests} ${helpers})
    target_link_libraries(${name} PRIVATE ${A_DEPS} vz_testsupport GTest::gmock)
    gtest_discover_tests(${name} TEST_PREFIX "${name}." NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${env}"
                         DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
  endif()
  foreach(src ${qtests})
    get_filename_component(base ${src} NAME_WE)
    add_executable(${name}_${base} ${src} ${helpers})
    target_link_libraries(${name}_${base} PRIVATE ${A_DEPS} vz_testsupport_qt Qt6::Test)
    add_test(NAME ${name}_${base} COMMAND ${name}_${base})
    set_tests_properties(${name}_${base} PROPERTIES ENVIRONMENT "${env}")
  endforeach()
endfunction()

# vz_bench(<name> <source> DEPS <targets...>): a Google Benchmark program under build/bench.
function(vz_bench name src)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
