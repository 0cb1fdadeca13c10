# Fails unless each shipped file (FILES) carries neither a symbol table nor
# a DWARF section, and names with a matching checksum its debug file kept
# beside it in the build (FILE.debug), which holds the DWARF sections: a
# crash dump of the shipped file can still be read.
# "Read" means an address of our own code turns into one of our source
# files and a line, as it does for whoever reads a dump: the addresses the
# host calls (the plug-in's exports, read from the shipped file as the host
# reads them), or in a program without exports its own main function, found
# by name in the debug file. A debug file holding only the C and C++
# runtimes' DWARF passes the section checks but fails here. The debug files
# name the source tree SOURCE_ROOT (see LvCommon.cmake); the file named
# must exist under SOURCE_DIR, outside the build (BINARY_DIR).
# FUNCTIONS adds functions of ours compiled outside the usual rules (the
# crash guard's structured handlers, compiled by a command of their own,
# whose frames lie under every fault a dump shows), one
# "FILE NAME:function:source file" an entry: the function, found by name in
# the debug file, must read as itself and a line of that source file.
set(read_functions)
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "no file ${file}")
  endif()
  execute_process(COMMAND ${OBJDUMP} -f -h ${file} OUTPUT_VARIABLE head RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${file}")
  endif()
  if(head MATCHES "HAS_SYMS")
    message(FATAL_ERROR "${file} carries a symbol table")
  endif()
  string(REGEX MATCHALL "\\.debug_[a-z_]+" dwarf "${head}")
  if(dwarf)
    list(REMOVE_DUPLICATES dwarf)
    message(FATAL_ERROR "${file} carries DWARF sections: ${dwarf}")
  endif()
  # objdump follows the link as a debugger does, and takes the file only
  # when its checksum matches.
  get_filename_component(name "${file}" NAME)
  execute_process(COMMAND ${OBJDUMP} --dwarf=links ${file} OUTPUT_VARIABLE links ERROR_VARIABLE warnings)
  if(NOT links MATCHES "Found separate debug info file: [^\n]*${name}\\.debug")
    message(FATAL_ERROR "${file} names no matching debug file:\n${links}${warnings}")
  endif()
  execute_process(COMMAND ${OBJDUMP} -h ${file}.debug OUTPUT_VARIABLE kept)
  if(NOT kept MATCHES "\\.debug_info")
    message(FATAL_ERROR "${file}.debug holds no DWARF")
  endif()

  # The code addresses to read: each export's RVA plus the image base
  # (both from the shipped file's headers), else the program's main.
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT headers MATCHES "\nImageBase[ \t]+([0-9a-fA-F]+)")
    message(FATAL_ERROR "no image base read from ${file}")
  endif()
  set(image_base "0x${CMAKE_MATCH_1}")
  execute_process(COMMAND ${NM} ${file}.debug OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the symbols of ${file}.debug cannot be read")
  endif()
  # Each place: "what=address=source file it must read as" ("-": any of ours).
  set(places)
  string(REGEX MATCHALL "\\[ *[0-9]+\\] \\+base\\[ *[0-9]+\\] [0-9a-fA-F]+ Export RVA" exports "${headers}")
  foreach(export IN LISTS exports)
    string(REGEX MATCH "([0-9a-fA-F]+) Export RVA" _ "${export}")
    math(EXPR address "${image_base} + 0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
    list(APPEND places "export at RVA 0x${CMAKE_MATCH_1}=${address}=-")
  endforeach()
  if(NOT places)
    # A -municode GUI program's runtime defines its own wmain, which calls
    # wWinMain: the GUI names come first.
    foreach(main wWinMain WinMain wmain main)
      if(symbols MATCHES "(^|\n)([0-9a-fA-F]+) T ${main}(\n|$)")
        list(APPEND places "${main}=0x${CMAKE_MATCH_2}=-")
        break()
      endif()
    endforeach()
  endif()
  if(NOT places)
    message(FATAL_ERROR "${file} has neither an export nor a main function to read")
  endif()
  foreach(entry IN LISTS FUNCTIONS)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 entry_file)
    list(GET entry 1 function)
    list(GET entry 2 expected)
    if(entry_file STREQUAL name)
      if(NOT symbols MATCHES "(^|\n)([0-9a-fA-F]+) T ${function}(\n|$)")
        message(FATAL_ERROR "${file}.debug names no function ${function}")
      endif()
      list(APPEND places "${function}=0x${CMAKE_MATCH_2}=${expected}")
      list(APPEND read_functions ${function})
    endif()
  endforeach()
  foreach(place IN LISTS places)
    string(REPLACE "=" ";" place "${place}")
    list(GET place 0 what)
    list(GET place 1 address)
    list(GET place 2 expected)
    execute_process(COMMAND ${ADDR2LINE} -f -C -i -e ${file}.debug ${address}
                    OUTPUT_VARIABLE found ERROR_VARIABLE err RESULT_VARIABLE rc)
    # The innermost call at the address comes first: function, then place.
    string(REGEX MATCH "^([^\n]*)\n([^\n]*):([0-9]+)" read "${found}")
    set(function "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    set(line "${CMAKE_MATCH_3}")
    set(where "${name} ${what} (${address}) reads as:\n${found}${err}")
    if(NOT rc EQUAL 0 OR NOT read OR NOT line GREATER 0)
      message(FATAL_ERROR "${where}no source line")
    endif()
    if(NOT expected STREQUAL "-" AND NOT function STREQUAL what)
      message(FATAL_ERROR "${where}not the function ${what}")
    endif()
    string(FIND "${path}" "${SOURCE_ROOT}/" at)
    if(NOT at EQUAL 0)
      message(FATAL_ERROR "${where}not a file of the source tree ${SOURCE_ROOT}")
    endif()
    string(LENGTH "${SOURCE_ROOT}/" root_length)
    string(SUBSTRING "${path}" ${root_length} -1 relative)
    cmake_path(SET source NORMALIZE "${SOURCE_DIR}/${relative}")
    cmake_path(IS_PREFIX SOURCE_DIR "${source}" NORMALIZE in_tree)
    cmake_path(IS_PREFIX BINARY_DIR "${source}" NORMALIZE in_build)
    if(NOT in_tree OR in_build OR NOT EXISTS "${source}" OR IS_DIRECTORY "${source}")
      message(FATAL_ERROR "${where}no source file of this tree (${source})")
    endif()
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    if(NOT expected STREQUAL "-" AND NOT shown STREQUAL expected)
      message(FATAL_ERROR "${where}not ${expected}")
    endif()
    message(STATUS "${name} ${what} (${address}): ${shown}:${line}")
  endforeach()

  file(SIZE "${file}" size)
  file(SIZE "${file}.debug" debug_size)
  message(STATUS "${name}: ${size} bytes shipped, ${debug_size} bytes of debug information kept beside it")
endforeach()
# A function listed for a file that is not checked would pass unread.
foreach(entry IN LISTS FUNCTIONS)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 1 function)
  list(FIND read_functions "${function}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${function} was not read: its file is not among ${FILES}")
  endif()
endforeach()
