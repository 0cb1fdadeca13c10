# `fxhost options` as a user runs it: an empty file becomes the default
# flare; what that writes reads back to the same bytes; damaged data is
# reported with the plug-in's error code and a failing exit status.
set(work ${WORK_DIR}/fxhost-options)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/empty.lvp "")
file(WRITE ${work}/damaged.lvp "LVPx not a flare")

function(run_options in out expect_rc expect_text)
  execute_process(COMMAND ${EMULATOR} ${FXHOST} options ${in} ${out}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc OR NOT text MATCHES "${expect_text}")
    message(FATAL_ERROR "fxhost options ${in}: exit ${rc}\n${text}${err}")
  endif()
endfunction()

run_options(empty.lvp first.lvp 0 "unflatten 0 bytes -> 0\nflatten [0-9]+ bytes -> 0")
run_options(first.lvp second.lvp 0 "unflatten [0-9]+ bytes -> 0")
file(READ ${work}/first.lvp first HEX)
file(READ ${work}/second.lvp second HEX)
if(NOT first STREQUAL second OR NOT first MATCHES "^4c565003")
  message(FATAL_ERROR "the stored flare did not survive a round trip")
endif()
run_options(damaged.lvp third.lvp 1 "unflatten 16 bytes -> 512")
