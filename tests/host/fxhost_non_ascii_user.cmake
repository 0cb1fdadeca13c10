# fxhost and the plug-in for a user whose account name is not ASCII: their
# data folder lies under C:\Users\José-Müller-山田\Documents. Every path of
# the command line names such a folder (the data folder, presets, pictures,
# the plug-in, a project's data); the editor saves a preset into the
# browser's folder there and writes its preferences file back, naming the
# folder in UTF-8; the saved preset renders through that folder exactly as
# the stock preset it was made from renders through fxhost's own ASCII one.
set(work ${WORK_DIR}/fxhost-non-ascii)
file(REMOVE_RECURSE ${work})
set(documents "${work}/ad-José-Müller-山田/Documents")
# Laid out as the installer lays out a user's: the stock asset folder the
# install package is made of. Wine sees the root folder as drive Z:.
file(MAKE_DIRECTORY ${documents})
file(COPY ${ASSETS}/Tarnwell DESTINATION ${documents})
set(data "Z:${documents}/Tarnwell/Lumivane")
set(amber "Lumivane Presets/Lens Dadova/Cinematic/Vintage Glass/Amber Coating.lvp")
file(MAKE_DIRECTORY ${work}/empty/Tarnwell/Lumivane)
# The plug-in itself may lie in such a folder too.
file(COPY ${PLUGIN} DESTINATION "${work}/Plug-ins ü")

function(run expect_text)
  execute_process(COMMAND ${EMULATOR} ${FXHOST} ${ARGN}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES "${expect_text}")
    message(FATAL_ERROR "fxhost ${ARGN}: exit ${rc}\n${out}${err}")
  endif()
endfunction()

function(render_digest name)
  run("wrote ${work}/${name} \\(160x90\\)" render --size 160x90 --gpu off --light 0.35,0.4 --out "${work}/${name}"
      ${ARGN})
  file(SHA256 "${work}/${name}" digest)
  set(${name}_digest ${digest} PARENT_SCOPE)
endfunction()

# The editor, over pictures of such a folder, saves the effect's flare (a
# stock preset of that folder with a lens texture and texture shapes) into
# the folder its save dialog offers first, the browser's "_Custom Presets".
render_digest(ascii.png --preset "${ASSETS}/Tarnwell/Lumivane/${amber}")
configure_file(${work}/ascii.png "${work}/Bild-é-日本.png" COPYONLY)
set(saved "${documents}/Tarnwell/Lumivane/Lumivane Presets/Lens Dadova/_Custom Presets/Bernstein-ü-日本.lvp")
run("editor opened and closed.*answered \"Save Preset\" with Bernstein-ü-日本" edit --data-folder "${data}"
    --preset "${data}/${amber}" --background "${work}/Bild-é-日本.png" --occluder "${work}/Bild-é-日本.png,3d,-50"
    --save-preset "Bernstein-ü-日本" --screenshot "${work}/Speichern-日本.png")
if(NOT EXISTS "${saved}" OR NOT EXISTS "${work}/Speichern-日本.png")
  message(FATAL_ERROR "the editor saved no preset, or no picture of its dialog, in the user's folder")
endif()
# The dialog as the user saw it, beside the other pictures of fxhost.
configure_file("${work}/Speichern-日本.png" "${SCREENSHOT_DIR}/save_preset_non_ascii_user.png" COPYONLY)

# The saved preset renders through the user's folder (and a plug-in from
# such a folder) exactly as the stock preset through fxhost's own: the
# texture lists hold that folder's textures. Without textures it renders
# otherwise, so the pictures show them.
render_digest(Bernstein-é-日本.png --preset "Z:${saved}" --data-folder "${data}"
              --plugin "${work}/Plug-ins ü/Lumivane.aex")
render_digest(untextured.png --preset "${ASSETS}/Tarnwell/Lumivane/${amber}" --data-folder ${work}/empty/Tarnwell/Lumivane)
if(NOT Bernstein-é-日本.png_digest STREQUAL ascii.png_digest)
  message(FATAL_ERROR "the saved preset renders otherwise through the user's data folder than the stock preset "
                      "through fxhost's own")
endif()
if(ascii.png_digest STREQUAL untextured.png_digest)
  message(FATAL_ERROR "the stock preset renders alike without textures: it shows nothing of the texture lists")
endif()

# Its preferences file, written back on closing, names the presets folder
# in the user's Documents in UTF-8.
file(READ "${documents}/Tarnwell/Lumivane/LumivanePref.dat" preferences HEX)
string(HEX "ad-José-Müller-山田\\Documents\\Tarnwell\\Lumivane\\Lumivane Presets" folder)
string(FIND "${preferences}" "${folder}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the preferences file does not name the user's presets folder")
endif()

# A project's flare data in and out of such a folder.
configure_file("${documents}/Tarnwell/Lumivane/${amber}" "${work}/Projekt-é.lvp" COPYONLY)
run("flatten [0-9]+ bytes -> 0" options "${work}/Projekt-é.lvp" "${work}/Projekt-日本.bin")
if(NOT EXISTS "${work}/Projekt-日本.bin")
  message(FATAL_ERROR "fxhost options wrote nothing to Projekt-日本.bin")
endif()
