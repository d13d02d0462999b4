# zep_add_scenario_tests seen from ctest, as a module developer runs it: the
# project in project/ is configured in WORK_DIR and each of its tests is run
# by ctest --output-on-failure; a test must pass or fail as its row says and
# its output show the reason. Then each misuse of the function must stop the
# configuration of misuse/ with a message that says what is wrong.
#
#   cmake -DZEP_SANDBOX_PROGRAM=<zep-sandbox> -DZEP_SCENARIO_TESTS_MODULE=<ZEPScenarioTests.cmake>
#         -DZEP_GAUGE_MODULE=<module> -DZEP_GAUGE_RIVAL_MODULE=<module>
#         -DWORK_DIR=<folder> -P ZEPCheckScenarioTests.cmake
cmake_minimum_required(VERSION 3.25)
set(project_dir ${CMAKE_CURRENT_LIST_DIR}/project)
# The paths as they appear in the rows' regular expressions.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" project_pattern "${project_dir}")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" gauge_pattern "${ZEP_GAUGE_MODULE}")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" rival_pattern "${ZEP_GAUGE_RIVAL_MODULE}")
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${project_dir} -B ${WORK_DIR} -DZEP_SANDBOX_PROGRAM=${ZEP_SANDBOX_PROGRAM}
          -DZEP_SCENARIO_TESTS_MODULE=${ZEP_SCENARIO_TESTS_MODULE} -DZEP_GAUGE_MODULE=${ZEP_GAUGE_MODULE}
          -DZEP_GAUGE_RIVAL_MODULE=${ZEP_GAUGE_RIVAL_MODULE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the project that uses zep_add_scenario_tests does not configure:\n${output}")
endif()

# Each row: how ctest selects the test (-R a name, -L a label); PASS, FAIL
# or NONE (no such test); a text its output must show (a regular
# expression), or none.
set(rows
    "-R|^scenario\\.met$|PASS|"
    "-R|^scenario\\.unmet$|FAIL|unmet\\.json:6:49: part V_count: expected 4, got 3"
    "-R|^scenario\\.bad$|FAIL|zep-sandbox: [^\n]*bad\\.json:3:49: unknown object \"bracket\""
    "-R|^scenario\\.nothing$|FAIL|zep-sandbox: [^\n]*nothing\\.json: the scenario expects nothing"
    "-R|^allowed\\.nothing$|PASS|"
    "-L|^modules$|PASS|"
    "-R|^rival-second\\.gauge$|FAIL|${rival_pattern} registers the class \"GaugeModelAttributes\""
    "-R|^rival-first\\.gauge$|FAIL|${gauge_pattern} registers the class \"GaugeModelAttributes\""
    "-R|^module-path\\.met$|FAIL|${project_pattern}/modules/no-such-module\\.so"
    "-R|^each\\.steps$|FAIL|steps\\.json:7:91: step 2 \\(GetIntegerSva\\) out: expected 4, got 3"
    "-R|^each\\.steps\\.1-SetIntegerSva$|PASS|"
    "-R|^each\\.steps\\.2-GetIntegerSva$|FAIL|1 of 1 not met:\n[^\n]*steps\\.json:7:91: step 2 \\(GetIntegerSva\\) out"
    "-R|^each\\.steps\\.3-|NONE|"
    "-R|^each-allowed\\.steps\\.3-GetIntegerSva$|PASS|"
    "-R|^each\\.bad$|FAIL|bad\\.json:3:49: unknown object \"bracket\""
    "-R|^each\\.bad\\.|NONE|"
    "-R|^each-unread\\.not-json$|FAIL|zep-sandbox: [^\n]*not-json\\.txt"
    "-R|^each-unread\\.not-json\\.|NONE|")
set(faults "")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 option)
  list(GET row 1 selection)
  list(GET row 2 verdict)
  list(LENGTH row fields)
  set(shows "")
  if(fields GREATER 3)
    list(GET row 3 shows)
  endif()
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --output-on-failure --no-tests=error ${option} ${selection}
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(verdict STREQUAL "NONE")
    if(status EQUAL 0 OR NOT output MATCHES "No tests were found")
      string(APPEND faults "ctest ${option} ${selection} should find no test; it exits with ${status}:\n${output}\n")
    endif()
  elseif(verdict STREQUAL "PASS" AND NOT status EQUAL 0)
    string(APPEND faults "ctest ${option} ${selection} should pass; it exits with ${status}:\n${output}\n")
  elseif(verdict STREQUAL "FAIL" AND (status EQUAL 0 OR NOT output MATCHES "1 tests failed out of 1"))
    string(APPEND faults "ctest ${option} ${selection} should fail its one test; it exits with ${status}:\n${output}\n")
  elseif(shows AND NOT output MATCHES "${shows}")
    string(APPEND faults "ctest ${option} ${selection} does not show /${shows}/:\n${output}\n")
  endif()
endforeach()

# Each row: the call's arguments (separated by "|"), whether the project has
# zep-sandbox, the message (a regular expression).
set(misuses
    "EXTENSIONS|gauge.so|with|zep_add_scenario_tests: no scenario FILES given"
    "stray|FILES|../met.json|with|zep_add_scenario_tests: unknown arguments: stray"
    "FILES|../no-such.json|with|zep_add_scenario_tests: no scenario file [^\n]*/no-such\\.json"
    "FILES|..|with|zep_add_scenario_tests: no scenario file"
    "FILES|../met.json|./../met.json|with|would both be the test scenario\\.met"
    "FILES|../met.json|without|ZEPPrdPccAdaptors::zep-sandbox is not known here")
foreach(misuse IN LISTS misuses)
  string(REGEX MATCH "^(.*)\\|(with|without)\\|(.*)$" parts "${misuse}")
  set(call "${CMAKE_MATCH_1}")
  set(with "${CMAKE_MATCH_2}")
  set(message "${CMAKE_MATCH_3}")
  set(program "")
  if(with STREQUAL "with")
    set(program ${ZEP_SANDBOX_PROGRAM})
  endif()
  file(REMOVE_RECURSE ${WORK_DIR}-misuse)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/misuse -B ${WORK_DIR}-misuse -DZEP_CALL=${call}
            -DZEP_SANDBOX_PROGRAM=${program} -DZEP_SCENARIO_TESTS_MODULE=${ZEP_SCENARIO_TESTS_MODULE}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "\n *" " " output "${output}") # CMake wraps its messages
  if(status EQUAL 0)
    string(APPEND faults "zep_add_scenario_tests(${call}) ${with} zep-sandbox configures\n")
  elseif(NOT output MATCHES "${message}")
    string(APPEND faults "zep_add_scenario_tests(${call}) does not say /${message}/:\n${output}\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR}-misuse)

if(faults)
  message(FATAL_ERROR "${faults}")
endif()
