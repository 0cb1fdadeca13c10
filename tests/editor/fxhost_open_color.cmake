# `fxhost edit --open color --screenshot`: the editor opens, the global
# colour's own dialog shows, its picture is saved (kept under
# build/screenshots/ for a person to look at) and everything closes.
set(work ${WORK_DIR}/fxhost-open-color)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${EMULATOR} ${FXHOST} edit --open color --screenshot color.png
                WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES "editor opened and closed.*wrote color.png")
  message(FATAL_ERROR "fxhost edit --open color: exit ${rc}\n${out}${err}")
endif()
file(READ ${work}/color.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "color.png is not a PNG file")
endif()
# Width and height (bytes 16 to 23): the 385 x 270 dialog, frame or not.
file(READ ${work}/color.png size OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING ${size} 0 8 width)
string(SUBSTRING ${size} 8 8 height)
math(EXPR width "0x${width}")
math(EXPR height "0x${height}")
if(width LESS 385 OR height LESS 270 OR width GREATER 500 OR height GREATER 400)
  message(FATAL_ERROR "color.png is ${width}x${height}: not the colour dialog")
endif()
file(COPY ${work}/color.png DESTINATION ${SCREENSHOT_DIR}/editor)
