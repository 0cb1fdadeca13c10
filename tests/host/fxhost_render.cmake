# `fxhost render` as a user runs it: the default flare and a preset render
# into pictures; a bad option and a preset that cannot be read are refused
# with a message and a failing exit status, and write nothing.
set(work ${WORK_DIR}/fxhost-render)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/damaged.lvp "LVPx not a flare")

function(run_render expect_rc expect_text)
  execute_process(COMMAND ${EMULATOR} ${FXHOST} render ${ARGN}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc OR NOT "${out}${err}" MATCHES "${expect_text}")
    message(FATAL_ERROR "fxhost render ${ARGN}: exit ${rc}\n${out}${err}")
  endif()
endfunction()

run_render(0 "wrote default.png \\(64x36\\)" --size 64x36 --depth 16 --out default.png)
run_render(0 "wrote float.png \\(64x36\\)" --size 64x36 --depth 32 --out float.png)
run_render(0 "wrote eight.png \\(64x36\\)" --size 64x36 --out eight.png)
run_render(0 "wrote preset.png \\(64x36\\)" --preset ${SOURCE_DIR}/fuzz/corpus/unflatten/one-glow.lvp
           --size 64x36 --mode over-original --source 3d --light 0.5,0.5 --out preset.png)
# A PNG's bit depth is byte 24 (after the signature, the IHDR length, type,
# width and height): deep renders are written with 16 bits, 8-bit ones with 8.
foreach(picture default.png:10 float.png:10 eight.png:08 preset.png:08)
  string(REPLACE ":" ";" parts ${picture})
  list(GET parts 0 name)
  list(GET parts 1 bits)
  file(READ ${work}/${name} head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${name} is not a PNG file")
  endif()
  file(READ ${work}/${name} depth OFFSET 24 LIMIT 1 HEX)
  if(NOT depth STREQUAL bits)
    message(FATAL_ERROR "${name} has ${depth} bits per channel (hex), wanted ${bits}")
  endif()
endforeach()

# A foreground layer: the opaque picture just written hides a 3D light from
# in front of it, but not from behind it (flat layers: host_tests).
function(render_digest name)
  run_render(0 "wrote ${name}" --size 64x36 --out ${name} ${ARGN})
  file(SHA256 ${work}/${name} digest)
  set(${name}_digest ${digest} PARENT_SCOPE)
endfunction()
render_digest(open3d.png --source 3d)
render_digest(behind3d.png --source 3d --occluder eight.png,3d,100)
render_digest(front3d.png --source 3d --occluder eight.png,3d,-50)
render_digest(black.png --source 3d --z -100000)
if(NOT open3d.png_digest STREQUAL behind3d.png_digest
   OR NOT front3d.png_digest STREQUAL black.png_digest OR open3d.png_digest STREQUAL black.png_digest)
  message(FATAL_ERROR "--occluder: the foreground layer does not hide the flare where it covers it")
endif()
run_render(2 "--occluder wants FILE.png or FILE.png,3d,Z" --occluder eight.png,2d,5 --out bad.png)
run_render(2 "--occluder wants" --occluder a.png --occluder a.png --occluder a.png --occluder a.png
           --occluder a.png --occluder a.png --out bad.png)

run_render(2 "--gpu-self-test wants on or off" --gpu-self-test maybe --out bad.png)

run_render(2 "unknown option '--colour'" --size 64x36 --colour red --out bad.png)
run_render(2 "--depth wants 8, 16 or 32" --depth 12 --out bad.png)
run_render(1 "cannot read the preset missing.lvp" --preset missing.lvp --out bad.png)
run_render(1 "damaged.lvp is not a flare preset the plug-in can read \\(error 512\\)" --preset damaged.lvp
           --out bad.png)
# A user's data folder: rendered on it as it is, nothing written there by
# fxhost; a folder not laid out as a user's, or with a switch fxhost would
# write into its preferences, is refused.
file(MAKE_DIRECTORY ${work}/user/Tarnwell/Lumivane)
run_render(0 "wrote user.png \\(64x36\\)" --size 64x36 --data-folder ${work}/user/Tarnwell/Lumivane --out user.png)
file(GLOB_RECURSE written ${work}/user/*)
if(written)
  message(FATAL_ERROR "fxhost wrote into the user's data folder: ${written}")
endif()
run_render(1 "is not laid out as a user's" --data-folder ${work}/user --out bad.png)
run_render(1 "a user's data folder keeps its own" --data-folder ${work}/user/Tarnwell/Lumivane --gpu-self-test on
           --out bad.png)
if(EXISTS ${work}/bad.png)
  message(FATAL_ERROR "a refused render wrote a picture")
endif()
