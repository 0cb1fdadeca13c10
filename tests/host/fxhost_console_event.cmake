# fxhost ended by the console during a render gives the console's output
# code page back (lv_console_event_probe sends the console Ctrl+C once the
# page reads UTF-8). The render takes tens of seconds: its picture never
# written shows that the event ended the run, not the render's end.
set(out ${WORK_DIR}/console-event.png)
file(REMOVE ${out})
execute_process(COMMAND ${EMULATOR} ${PROBE} ${FXHOST} render --size 4096x4096 --gpu off --out ${out}
                RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE err TIMEOUT 280)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit ${rc}\n${output}${err}")
endif()
if(EXISTS ${out})
  message(FATAL_ERROR "fxhost finished its render: Ctrl+C did not end it\n${output}${err}")
endif()
message(STATUS "${output}")
