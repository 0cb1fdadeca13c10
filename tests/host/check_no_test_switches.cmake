# Fails when the plug-in file holds one of the names through which test
# programs once steered it (environment variables, private window
# messages), as narrow or as UTF-16 text (wide literals lie two-byte
# aligned in the file, as the reader of UTF-16 strings expects). The
# shipped plug-in is reached only through what a host or a user has: its
# files and its input.
set(names
  LUMIVANE_PRESETS_FOLDER
  LUMIVANE_GPU_SELF_TEST
  Lumivane.Editor.OpenDialog
  Lumivane.Editor.BrowserReady
  FlareBitmapFaultHook)
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "no file ${FILE}")
endif()
set(found)
foreach(encoding NARROW UTF-16LE)
  if(encoding STREQUAL "NARROW")
    file(STRINGS "${FILE}" texts LENGTH_MINIMUM 8)
  else()
    file(STRINGS "${FILE}" texts LENGTH_MINIMUM 8 ENCODING ${encoding})
  endif()
  foreach(name IN LISTS names)
    foreach(text IN LISTS texts)
      string(FIND "${text}" "${name}" at)
      if(NOT at EQUAL -1)
        list(APPEND found "${name} (${encoding})")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " shown)
  message(FATAL_ERROR "${FILE} holds test switches:\n  ${shown}")
endif()
message(STATUS "no test switch names in ${FILE}")
