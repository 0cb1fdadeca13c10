# `fxhost edit` as a user runs it: the editor opens from the "Flare Setup"
# button, its picture is saved (kept under build/screenshots/ for a person
# to look at) and it closes; with --close-after it closes by itself; with
# --presets its browser reads (and completes) a presets folder of the
# test's; a bad option is refused.
set(work ${WORK_DIR}/fxhost-edit)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(run_edit expect_rc expect_text)
  execute_process(COMMAND ${EMULATOR} ${FXHOST} edit ${ARGN}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  if(NOT rc EQUAL expect_rc OR NOT "${out}${err}" MATCHES "${expect_text}")
    message(FATAL_ERROR "fxhost edit ${ARGN}: exit ${rc}\n${out}${err}")
  endif()
endfunction()

# A stock preset with a lens texture and texture shapes, so that the picture
# shows the preview and the stack as a user sees them.
set(stock_preset "${STOCK_PRESETS}/Cinematic/Vintage Glass/Amber Coating.lvp")
run_edit(0 "editor opened and closed.*1 change\\(s\\) written back.*wrote editor.png"
         --preset ${stock_preset} --screenshot editor.png)
file(READ ${work}/editor.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "editor.png is not a PNG file")
endif()
# Width and height (bytes 16 to 23): a window, not an empty picture.
file(READ ${work}/editor.png size OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING ${size} 0 8 width)
string(SUBSTRING ${size} 8 8 height)
math(EXPR width "0x${width}")
math(EXPR height "0x${height}")
if(width LESS 200 OR height LESS 150)
  message(FATAL_ERROR "editor.png is ${width}x${height}: not the editor's window")
endif()
file(COPY ${work}/editor.png DESTINATION ${SCREENSHOT_DIR})

# Wine sees the root folder as drive Z:.
set(presets ${work}/presets)
file(MAKE_DIRECTORY "${presets}/Lens Dadova/Stock")
file(COPY ${SOURCE_DIR}/fuzz/corpus/unflatten/one-glow.lvp ${stock_preset} DESTINATION "${presets}/Lens Dadova/Stock")
run_edit(0 "editor opened and closed.*wrote browser.png" --presets Z:${presets} --screenshot browser.png)
foreach(made "Lens Dadova/_Custom Presets" "Custom Objects")
  if(NOT IS_DIRECTORY "${presets}/${made}")
    message(FATAL_ERROR "the editor's browser did not use --presets: no ${made}")
  endif()
endforeach()
file(COPY ${work}/browser.png DESTINATION ${SCREENSHOT_DIR})
string(REPEAT "x" 600 too_long)
run_edit(2 "--presets wants a folder of at most 511 bytes" --presets ${too_long})

run_edit(0 "editor opened and closed" --close-after 100)
# A dialog that cannot be reached (the default flare has no element shaped
# by a texture) is given up in the end: the editor still closes.
run_edit(1 "the editor's dialog for --open texture did not show" --open texture)
run_edit(2 "--close-after wants milliseconds" --close-after soon)
run_edit(2 "unknown option '--colour'" --colour red)
run_edit(0 "editor opened and closed" --color-pick 0.5,0.25,1 --close-after 100)
run_edit(2 "--color-pick wants R,G,B, cancel or fail" --color-pick red)

# The preview's background and foreground layers from pictures, as render
# takes them (a picture render writes): the editor opens over them; a
# picture that cannot be read, or a bad value, is refused.
execute_process(COMMAND ${EMULATOR} ${FXHOST} render --size 64x36 --out picture.png
                WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fxhost render could not write the picture for the edit rows")
endif()
run_edit(0 "editor opened and closed.*wrote over-background.png" --background picture.png --occluder picture.png
         --screenshot over-background.png)
run_edit(1 "cannot read the picture missing.png" --background missing.png --close-after 100)
run_edit(2 "--occluder wants FILE.png or FILE.png,3d,Z" --occluder picture.png,2d,5)
