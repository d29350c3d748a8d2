# cmake -DPROGRAM=FILE -DFORBIDDEN=REGEX -P needed_libraries.cmake
# Fails when PROGRAM records a shared library (DT_NEEDED) whose name matches
# FORBIDDEN: such a library is loaded and relocated at every start.
execute_process(COMMAND readelf --dynamic ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]*\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} records no shared library: not a dynamic program?")
endif()
foreach(entry ${needed})
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
  if(library MATCHES "${FORBIDDEN}")
    message(SEND_ERROR "${PROGRAM} loads ${library} at start")
  endif()
endforeach()
