# Fails when a shipped file (FILE) holds one of the names through which
# test programs once steered the plug-in (environment variables, private
# window messages), as narrow or as UTF-16 text (wide literals lie two-byte
# aligned in the file, as the reader of UTF-16 strings expects), or reaches
# a function through which such a switch is read: the environment's
# variables (the system's, the shell's, the native layer's and the C
# runtime's readers, and the runtime's environment arrays) or a registered
# window message. Such a function is reached by import or by name: the
# imports are those the loader resolves (lv_module_imports reads them from
# the image it maps), and a function looked up by name (GetProcAddress)
# needs its name as text in the file, narrow or held wide and narrowed.
# A reader's name matches its A and W forms and longer names it begins
# (getenv_s with getenv), as an import or as a word of the text. The C
# runtime is msvcrt.dll, never linked in, so its readers are imports too,
# from our code and from the static C++ runtime alike.
# A program's start-up imports __winitenv: mingw's start-up code stores
# there the environment it passes to the runtime's own wmain, which calls
# wWinMain without it; none of our code reads it, and it is not listed.
# The shipped files are reached only through what a host or a user has:
# their files and their input.
set(names
  LUMIVANE_PRESETS_FOLDER
  LUMIVANE_GPU_SELF_TEST
  Lumivane.Editor.OpenDialog
  Lumivane.Editor.BrowserReady
  FlareBitmapFaultHook)
# Regular expressions, each matched at the start of a name.
set(readers
  GetEnvironmentVariable GetEnvironmentStrings ExpandEnvironmentStrings SHExpandEnvironmentStrings
  "Rtl[A-Za-z]*Environment"
  getenv _wgetenv _dupenv_s _wdupenv_s _environ _wenviron __p__environ __p__wenviron
  RegisterWindowMessage)
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "no file ${FILE}")
endif()
set(found)
foreach(encoding NARROW UTF-16LE)
  # The shortest name looked for, getenv, has six letters. The strings are
  # searched as one text, a line each.
  if(encoding STREQUAL "NARROW")
    file(STRINGS "${FILE}" texts LENGTH_MINIMUM 6)
  else()
    file(STRINGS "${FILE}" texts LENGTH_MINIMUM 6 ENCODING ${encoding})
  endif()
  string(REPLACE ";" "\n" texts "\n${texts}")
  foreach(name IN LISTS names)
    string(FIND "${texts}" "${name}" at)
    if(NOT at EQUAL -1)
      list(APPEND found "${name} (${encoding})")
    endif()
  endforeach()
  foreach(reader IN LISTS readers)
    string(REGEX MATCHALL "[^A-Za-z0-9_]${reader}[A-Za-z0-9_]*" words "${texts}")
    set(named)
    foreach(word IN LISTS words)
      string(SUBSTRING "${word}" 1 -1 word)
      list(APPEND named ${word})
    endforeach()
    list(REMOVE_DUPLICATES named)
    foreach(word IN LISTS named)
      list(APPEND found "${word} (${encoding} text)")
    endforeach()
  endforeach()
endforeach()

execute_process(COMMAND ${EMULATOR} ${IMPORTS} ${FILE} RESULT_VARIABLE rc OUTPUT_VARIABLE listed ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the imports of ${FILE} cannot be read (exit ${rc}): ${err}")
endif()
string(REGEX MATCHALL "[^\r\n]+" imports "${listed}")
list(LENGTH imports count)
# Every Windows program imports from the kernel; none listed means the
# table was not read.
if(NOT listed MATCHES "(KERNEL32|kernel32)\\.dll!")
  message(FATAL_ERROR "no import of the kernel read from ${FILE}:\n${listed}${err}")
endif()
foreach(import IN LISTS imports)
  foreach(reader IN LISTS readers)
    if(import MATCHES "!${reader}")
      list(APPEND found "${import} (imported)")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " shown)
  message(FATAL_ERROR "${FILE} holds test switches:\n  ${shown}")
endif()
message(STATUS "no test switch names in ${FILE}; ${count} imported functions, none that reads a switch")
