# The test-switch check run on libraries that read the environment (built
# from environment_reader.c and environment_lookup.c) must fail and name
# every reader each imports or looks up by name.
# CASES: one "FILE=name,name,..." a case, the names as the import list
# spells them; "name@NARROW" or "name@UTF-16LE" for a name the check must
# find as text in that encoding.
foreach(case IN LISTS CASES)
  string(REPLACE "=" ";" case "${case}")
  list(GET case 0 file)
  list(GET case 1 expected)
  string(REPLACE "," ";" expected "${expected}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DEMULATOR=${EMULATOR} -DIMPORTS=${IMPORTS} -DFILE=${file}
                          -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "the check passed ${file}:\n${out}${err}")
  endif()
  set(missed)
  foreach(name IN LISTS expected)
    if(name MATCHES "^(.+)@(.+)$")
      set(named "[^A-Za-z0-9_]${CMAKE_MATCH_1} \\(${CMAKE_MATCH_2} text\\)")
    else()
      set(named "!${name} \\(imported\\)")
    endif()
    if(NOT err MATCHES "${named}")
      list(APPEND missed ${name})
    endif()
  endforeach()
  if(missed)
    message(FATAL_ERROR "the check did not name ${missed} in ${file}:\n${out}${err}")
  endif()
  get_filename_component(name "${file}" NAME)
  message(STATUS "${name}: the check names ${expected}")
endforeach()
