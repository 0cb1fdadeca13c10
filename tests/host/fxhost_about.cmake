# `fxhost about` as a user meets it: global set-up shows the splash unless
# the host is a render engine; the About window closes on a right click, or
# "More Info" replaces it with System Info; the preferences window opens
# from the editor. The pictures are kept under build/screenshots/ for a
# person to look at.
set(work ${WORK_DIR}/fxhost-about)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(run_fxhost expect_rc expect_text)
  execute_process(COMMAND ${EMULATOR} ${FXHOST} ${ARGN}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  if(NOT rc EQUAL expect_rc OR NOT "${out}${err}" MATCHES "${expect_text}")
    message(FATAL_ERROR "fxhost ${ARGN}: exit ${rc}\n${out}${err}")
  endif()
  message(STATUS "fxhost ${ARGN}:\n${out}")
endfunction()

# A PNG of the window's client size, copied to the screenshots.
function(expect_picture file width height)
  file(READ ${work}/${file} head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${file} is not a PNG file")
  endif()
  file(READ ${work}/${file} size OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${size} 0 8 w)
  string(SUBSTRING ${size} 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL width OR NOT h EQUAL height)
    message(FATAL_ERROR "${file} is ${w}x${h}, not ${width}x${height}")
  endif()
  file(COPY ${work}/${file} DESTINATION ${SCREENSHOT_DIR}/fxhost)
endfunction()

run_fxhost(0 "the splash showed.*the About window showed and closed.*wrote about.png"
           about --screenshot about.png)
expect_picture(about.png 640 360)
run_fxhost(0 "no splash showed.*the About window showed and closed" about --render-engine)
run_fxhost(0 "System Info showed [0-9]+ ms after \"More Info\" was pressed.*wrote system_info.png"
           about --more-info --screenshot system_info.png)
expect_picture(system_info.png 450 270)
run_fxhost(2 "unknown or incomplete option '--screenshot'" about --screenshot)

run_fxhost(0 "editor opened and closed.*wrote preferences.png" edit --open preferences --screenshot preferences.png)
expect_picture(preferences.png 400 310)
