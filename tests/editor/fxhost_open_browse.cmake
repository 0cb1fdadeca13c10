# `fxhost edit --open save-preset|texture`: the editor opens the dialog as a
# user reaches it, its picture is saved (kept under build/screenshots/editor/
# for a person to look at) and both windows close.
set(work ${WORK_DIR}/fxhost-open-browse)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# The texture browser belongs to an element shaped by a texture: the
# effect's flare is one such Iris.
execute_process(COMMAND ${EMULATOR} ${PRESETS} texture-iris texture-iris.lvp
                WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lv_element_presets could not write the texture-shaped Iris")
endif()

foreach(case "save-preset|save_preset_fxhost.png|300|372|none" "texture|texture_browser_fxhost.png|560|420|texture-iris.lvp")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 dialog)
  list(GET parts 1 picture)
  list(GET parts 2 least_width)
  list(GET parts 3 least_height)
  list(GET parts 4 preset)
  set(preset_option)
  if(NOT preset STREQUAL "none")
    set(preset_option --preset ${preset})
  endif()
  execute_process(COMMAND ${EMULATOR} ${FXHOST} edit --open ${dialog} ${preset_option} --screenshot ${picture}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES "editor opened and closed")
    message(FATAL_ERROR "fxhost edit --open ${dialog}: exit ${rc}\n${out}${err}")
  endif()
  file(READ ${work}/${picture} head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${picture} is not a PNG file")
  endif()
  # Width and height (bytes 16 to 23): the dialog's window, not the editor's.
  file(READ ${work}/${picture} size OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${size} 0 8 width)
  string(SUBSTRING ${size} 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(width LESS least_width OR height LESS least_height OR width GREATER 900 OR height GREATER 700)
    message(FATAL_ERROR "${picture} is ${width}x${height}: not the ${dialog} dialog")
  endif()
  file(COPY ${work}/${picture} DESTINATION ${SCREENSHOT_DIR}/editor)
endforeach()
