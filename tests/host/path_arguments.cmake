# The tree's programs that take a path on their command line, given paths
# in a folder whose name is not in the ANSI code page ("Zoë-山田": under
# Wine's code page 1252 the narrow arguments read "Zo\xeb-??"). Each must
# write or read the file the path names, and where it cannot, say so on its
# error output naming the path as given (UTF-8 both ways).
set(work ${WORK_DIR}/path-arguments)
file(REMOVE_RECURSE ${work})
set(folder "${work}/Zoë-山田")
# The presets go where a presets folder holds them, for its catalogue.
set(presets "${folder}/Lens Dadova")
file(MAKE_DIRECTORY "${presets}")
set(missing "${folder}/fehlt-ë")

# One case a line: "what|expect|what it reads|program and arguments", with
# "," between the arguments. "writes PATH" wants status 0 and PATH
# written; "names PATH" a non-zero status and PATH named on the error
# output; "prints TEXT" status 0 and the output to match TEXT.
set(cases
  "an Iris preset|writes|${presets}/Iris-ë.lvp|${PRESETS},texture-iris,${presets}/Iris-ë.lvp"
  "an Iris preset in a missing folder|names|${missing}/Iris.lvp|${PRESETS},texture-iris,${missing}/Iris.lvp"
  "the shaped elements' presets|writes|${presets}/ring.lvp|${PRESETS},write,${presets}"
  "the pictures of missing renders|names|${presets}/ring.png|${PRESETS},check,${presets}"
  "the default flare's picture|writes|${folder}/flare.png|${FXBENCH},--runs,1,--cpu,--png,${folder}/flare.png"
  "a picture in a missing folder|names|${missing}/flare.png|${FXBENCH},--runs,1,--cpu,--png,${missing}/flare.png"
  "the catalogue of the presets|prints|catalogue of ${folder}\n  [0-9]+ entries: [0-9]+ built-in, 7 presets|${FXBENCH},--catalogue,${folder}"
  "the catalogue of a missing folder|names|${missing}|${FXBENCH},--catalogue,${missing}"
  "the sample window's picture|writes|${folder}/sample.png|${SAMPLE},--out,${folder}/sample.png"
  "a sample picture in a missing folder|names|${missing}/sample.png|${SAMPLE},--out,${missing}/sample.png")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 what)
  list(GET case 1 expect)
  list(GET case 2 path)  # or the text printed
  list(GET case 3 command)
  string(REPLACE "," ";" command "${command}")
  execute_process(COMMAND ${EMULATOR} ${command} WORKING_DIRECTORY ${work}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  set(told "${what}: exit ${rc}\n${out}${err}")
  if(expect STREQUAL "writes")
    if(NOT rc EQUAL 0 OR NOT EXISTS "${path}")
      message(FATAL_ERROR "${told}\n${path} was not written")
    endif()
  elseif(expect STREQUAL "names")
    string(FIND "${err}" "${path}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "${told}\nthe error output names no ${path}")
    endif()
  elseif(NOT rc EQUAL 0 OR NOT out MATCHES "${path}")
    message(FATAL_ERROR "${told}\nthe output does not read \"${path}\"")
  endif()
  message(STATUS "${what}: ${expect} ${path}")
endforeach()
