# Compiler settings shared by every target, and the test helper.
if(LV_WINDOWS)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # Static runtime: the plug-in and the programs must load in a bare Wine
  # prefix (and in the host) without mingw's DLLs beside them.
  set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
  set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
  if(LV_DEPS_PREFIX)
    list(APPEND CMAKE_PREFIX_PATH "${LV_DEPS_PREFIX}")
    include_directories(SYSTEM "${LV_DEPS_PREFIX}/include")
    link_directories("${LV_DEPS_PREFIX}/lib")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/wine-run.sh")
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(LV_SANITIZE AND NOT LV_WINDOWS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# GoogleTest from Debian's source package, built with this tree's compiler.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
if(EXISTS /usr/src/googletest/googletest/CMakeLists.txt)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Compiled unoptimised, as the test files are: its code runs little, and
  # optimised it took 28 s to compile under mingw's g++ (13 s unoptimised),
  # 36 s under clang with the sanitizers (12 s).
  target_compile_options(gtest PRIVATE -O0)
  target_compile_options(gtest_main PRIVATE -O0)
endif()
include(GoogleTest)

# Windows tree: line tables for what ships. A crash dump gives an address
# in the plug-in or the installer; their debug files (lv_ship_stripped)
# turn it into a function, source file and line only if the code was
# compiled with them. -g1 holds functions, inlined calls and line tables
# but no types or local variables, so objects and links stay close to the
# Release build's. The source tree's path is written as LV_DEBUG_SOURCE_ROOT:
# the debug files read the same from any checkout, and an object that
# ccache hands over from another checkout names the same paths as one
# compiled here. Added after GoogleTest, which is never shipped.
# LV_DEBUG_FLAGS also serve the files compiled by a command of their own
# (the crash guard's structured handlers, host/CMakeLists.txt).
if(LV_WINDOWS)
  set(LV_DEBUG_SOURCE_ROOT /lumivane)
  set(LV_DEBUG_FLAGS -g1 -fdebug-prefix-map=${CMAKE_SOURCE_DIR}=${LV_DEBUG_SOURCE_ROOT})
  add_compile_options(${LV_DEBUG_FLAGS})
endif()

# The test programs share one precompiled GoogleTest header. Reading it
# takes some 2.5 s of each test file's compile under mingw's g++ (about 1 s
# under clang), more than most files' own code. The header is built once,
# with the options every test file has (lv_add_test), and every test reuses
# it. (windows.h stays out: its macros, such as near and far, would reach
# the tests of code that never includes it.)
if(TARGET gtest)
  add_library(lv_test_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/precompiled.cpp)
  target_link_libraries(lv_test_pch PRIVATE gtest)
  target_compile_definitions(lv_test_pch PRIVATE LV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  if(LV_WINDOWS)
    target_compile_options(lv_test_pch PRIVATE -O0 -g0 -Winvalid-pch)
  else()
    # Compiled as the test programs' files are: an object library would
    # take -fPIC, and clang refuses a header built so in a -fPIE file.
    target_compile_options(lv_test_pch PRIVATE -fPIE)
  endif()
  target_precompile_headers(lv_test_pch PRIVATE <gtest/gtest.h>)
  # The Windows tree's tests of Windows code read windows.h too, 1 to 2 s of
  # each file's compile: theirs is precompiled with it. Portable tests (built
  # in both trees, PORTABLE) keep the header without it.
  if(LV_WINDOWS)
    add_library(lv_windows_test_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/precompiled.cpp)
    target_link_libraries(lv_windows_test_pch PRIVATE gtest)
    target_compile_definitions(lv_windows_test_pch PRIVATE LV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    target_compile_options(lv_windows_test_pch PRIVATE -O0 -g0 -Winvalid-pch)
    target_precompile_headers(lv_windows_test_pch PRIVATE <gtest/gtest.h> <windows.h>)
  endif()
endif()

# lv_compile_as_test(TARGET [PORTABLE]): a test file's compile settings, for
# the test programs and the helpers several of them share. PORTABLE: the
# files are built in both trees.
function(lv_compile_as_test target)
  target_compile_definitions(${target} PRIVATE LV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  if(LV_WINDOWS)
    # Test files are compiled unoptimised, without line tables: the code
    # they test is built as it ships, and optimising a test file took about
    # a third of its compile time.
    target_compile_options(${target} PRIVATE -O0 -g0 -Winvalid-pch)
  endif()
  set(pch lv_test_pch)
  if(TARGET lv_windows_test_pch AND NOT "PORTABLE" IN_LIST ARGN)
    set(pch lv_windows_test_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# lv_add_test_support(NAME name SOURCES a.cpp LIBS lib1 [INCLUDE dir]):
# helpers several test programs link (a sample window, golden-picture
# checks, dialog answerers), compiled once, as test files are. INCLUDE is
# the folder their users include the helpers' headers from.
function(lv_add_test_support)
  cmake_parse_arguments(T "" "NAME;INCLUDE" "SOURCES;LIBS" ${ARGN})
  add_library(${T_NAME} STATIC ${T_SOURCES})
  target_link_libraries(${T_NAME} PUBLIC ${T_LIBS} gtest)
  if(T_INCLUDE)
    target_include_directories(${T_NAME} PUBLIC ${T_INCLUDE})
  endif()
  lv_compile_as_test(${T_NAME})
endfunction()

# lv_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [ISOLATED] [PORTABLE])
# One GoogleTest executable. PROPERTIES adds ctest properties (for example a
# RESOURCE_LOCK for tests that share the display's pointer).
# PORTABLE: a program built in both trees (see lv_compile_as_test).
# Native tree: its cases are registered with ctest one by one.
# Windows tree: a process start under Wine costs a second or more, so the
# program is one ctest that runs all its cases in one process
# (scripts/run-gtest.sh), prints each case's result, and writes them to
# test-results/NAME.txt; a case that ends the process is reported and the
# rest go on in a fresh one. ISOLATED keeps one process per case, for
# programs whose cases each need a fresh process (process-wide state that
# a case cannot put back): each case is a ctest of its own, run by the same
# script (cmake/LvIsolatedCases.cmake), its result written to
# test-results/NAME/CASE.txt.
function(lv_add_test)
  cmake_parse_arguments(T "ISOLATED;PORTABLE" "NAME" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} gtest gtest_main)
  if(T_PORTABLE)
    lv_compile_as_test(${T_NAME} PORTABLE)
  else()
    lv_compile_as_test(${T_NAME})
  endif()
  if(LV_WINDOWS)
    # The programs need no line tables either (nothing of theirs ships):
    # each drops those of the libraries it links, so its link writes no debug
    # sections at all (the runtimes' go too: host_tests.exe is 8.8 MB, 9.3
    # before the libraries had line tables).
    target_link_options(${T_NAME} PRIVATE -Wl,--strip-debug)
  endif()
  if(LV_WINDOWS AND NOT T_ISOLATED)
    # The runner bounds its whole run a minute inside ctest's timeout, so
    # that it, not ctest, ends a program that overstays, with all it
    # started, and says which test was running: ctest would end the runner
    # alone.
    add_test(NAME ${T_NAME}
             COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/run-gtest.sh --run-limit 1740 $<TARGET_FILE:${T_NAME}>
                     ${CMAKE_BINARY_DIR}/test-results/${T_NAME}.txt)
    # Programs that hold a lock run one after another: they start first, so
    # the others fill the remaining slots beside them instead of after them.
    set(cost 1)
    if("RESOURCE_LOCK" IN_LIST T_PROPERTIES)
      set(cost 100)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 1800 COST ${cost} ${T_PROPERTIES})
  elseif(LV_WINDOWS)
    # The cases are listed when ctest starts, as gtest_discover_tests does,
    # but each runs through scripts/run-gtest.sh: ctest's own rule for a
    # skip would pass a case that skipped for a reason the bench rules out,
    # and leave it out of the closing summary. A case that hangs is ended
    # at the case limit, before ctest's timeout, with all it started.
    # Each case has 300 s in one place, as in the native tree, and its whole
    # run (start-up, case, teardown) 330 s; ctest's timeout is a minute
    # later, so that the runner ends an overstaying case and all it started
    # and reports it. The runner's status 77 is a case that skipped for a
    # reason the bench allows.
    set(props "")
    foreach(p TIMEOUT 390 SKIP_RETURN_CODE 77 ${T_PROPERTIES})
      string(APPEND props " [==[${p}]==]")
    endforeach()
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_cases)
    file(GENERATE OUTPUT ${base}_include.cmake CONTENT
"set(lv_cases_name ${T_NAME})
set(lv_cases_program [==[$<TARGET_FILE:${T_NAME}>]==])
set(lv_cases_runner [==[${CMAKE_SOURCE_DIR}/scripts/run-gtest.sh]==])
set(lv_cases_results [==[${CMAKE_BINARY_DIR}/test-results/${T_NAME}]==])
set(lv_cases_limit 300)
set(lv_cases_run_limit 330)
set(lv_cases_properties [===[${props}]===])
set(lv_cases_file [==[${base}_list.cmake]==])
set(lv_cases_include \"\${CMAKE_CURRENT_LIST_FILE}\")
include([==[${CMAKE_SOURCE_DIR}/cmake/LvIsolatedCases.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT 300 ${T_PROPERTIES})
  endif()
endfunction()

# Windows programs, the plug-in and the test programs share one folder, so
# the tests and fxhost find Lumivane.aex beside themselves.
if(LV_WINDOWS)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()

# lv_ship_stripped(TARGET): the file a user receives carries no symbol table
# and no DWARF sections. They are kept beside it in the build as FILE.debug,
# which the file names with a checksum (.gnu_debuglink), where binutils'
# readers (addr2line, objdump) find them: an address from a crash dump
# of the shipped file reads as a function, source file and line (README).
function(lv_ship_stripped target)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy not found: the shipped ${target} cannot be stripped")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Stripping ${target}, its debug information kept beside it"
    VERBATIM)
endfunction()
