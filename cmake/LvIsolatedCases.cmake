# Read by ctest when it starts (a TEST_INCLUDE_FILES of lv_add_test ...
# ISOLATED in the Windows tree): registers one ctest test per case of the
# program, each run alone in a fresh process by scripts/run-gtest.sh --case,
# which writes its result to test-results/<program>/<case>.txt. So these
# cases are judged by the same rules as every other program's (a skip the
# bench rules out fails) and join the closing summary with why each skip
# skipped. The cases are read from the program (run-gtest.sh --list: the
# tests it would run, disabled ones left out) again whenever the program or
# this registration is newer than the list.
# Set by the including file: lv_cases_name, lv_cases_program,
# lv_cases_runner, lv_cases_results (a folder), lv_cases_limit and
# lv_cases_run_limit (a case's limits in seconds, as run-gtest.sh takes them),
# lv_cases_properties (ctest properties, bracket-quoted), lv_cases_file
# (the list's cache) and lv_cases_include (the including file).
if(NOT EXISTS "${lv_cases_program}")
  add_test(${lv_cases_name}_NOT_BUILT ${lv_cases_name}_NOT_BUILT)
  return()
endif()

if(NOT EXISTS "${lv_cases_file}" OR
   NOT "${lv_cases_file}" IS_NEWER_THAN "${lv_cases_program}" OR
   NOT "${lv_cases_file}" IS_NEWER_THAN "${lv_cases_include}" OR
   NOT "${lv_cases_file}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  # The runner ends a listing that overstays, with all it started, well
  # before execute_process would end the runner alone.
  execute_process(COMMAND bash "${lv_cases_runner}" --list --run-limit 90 "${lv_cases_program}"
                  OUTPUT_VARIABLE listed ERROR_VARIABLE listed RESULT_VARIABLE status TIMEOUT 120)
  string(STRIP "${listed}" listed)
  if(NOT status EQUAL 0 OR listed STREQUAL "")
    # Not cached: a bench that was not up yet must not leave the program
    # without its cases next time. The one test that stands for them fails
    # with what the listing said.
    file(REMOVE "${lv_cases_file}")
    string(REPLACE ";" "," listed "${listed}")
    add_test(${lv_cases_name} bash -c "printf '%s\\n' \"$1\"; exit 1" _
             "${listed}\nrun-gtest: ${lv_cases_name}: its cases could not be listed when ctest started")
    return()
  endif()
  string(REPLACE "\n" ";" cases "${listed}")
  set(script "")
  foreach(case IN LISTS cases)
    string(REPLACE "/" "_" file_name "${case}")
    string(APPEND script
      "add_test([==[${case}]==] bash [==[${lv_cases_runner}]==] --case [==[${case}]==] "
      "--case-limit ${lv_cases_limit} --run-limit ${lv_cases_run_limit} [==[${lv_cases_program}]==] [==[${lv_cases_results}/${file_name}.txt]==])\n"
      "set_tests_properties([==[${case}]==] PROPERTIES ${lv_cases_properties})\n")
  endforeach()
  file(WRITE "${lv_cases_file}" "${script}")
endif()
include("${lv_cases_file}")
