# `fxhost render` of a preset of each shaped element: the presets are written
# through the document API by lv_element_presets, rendered by fxhost, and
# each picture must show the element.
set(work ${WORK_DIR}/fxhost-elements)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(run what)
  execute_process(COMMAND ${EMULATOR} ${ARGN} WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: exit ${rc}\n${out}${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run("writing the presets" ${PRESETS} write .)
run("listing the presets" ${PRESETS} names)
string(STRIP "${last_output}" names)
foreach(name ${names})
  if(name STREQUAL "")
    continue()
  endif()
  run("fxhost render ${name}" ${FXHOST} render --preset ${name}.lvp --size 96x54 --light 0.3,0.35 --out ${name}.png)
endforeach()
run("checking the pictures" ${PRESETS} check .)
