# The scenario schema against the scenario reader, run with cmake -P:
#
#   -DVALIDATOR=tools/schema/validate-scenarios.js -DSANDBOX=zep-sandbox -DSCHEMA=schema/zep-scenario.schema.json -DSOURCE_DIR=<the tree>
#
# - the schema compiles as draft 2020-12, in strict mode;
# - every example and every scenario file of the suites validates, and each
#   example names the schema by "$schema" (a path from the file to the
#   source's schema, or the schema's $id);
# - refused/: each file is refused by zep-sandbox for its shape (exit 2, and
#   its complaint holds the file's "description") and by the schema;
# - accepted/: each file validates and zep-sandbox runs it (exit 0);
# - readers-own/: each file validates, and zep-sandbox refuses it (exit 2,
#   its complaint holding the "description"): what only the reader can judge.

foreach(variable VALIDATOR SANDBOX SCHEMA SOURCE_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ZEPCheckScenarioSchema.cmake needs -D${variable}=...")
  endif()
endforeach()
set(here ${SOURCE_DIR}/tests/schema)
set(validate ${VALIDATOR} validate -s ${SCHEMA})
set(failures "")

execute_process(COMMAND ${VALIDATOR} compile -s ${SCHEMA}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR err MATCHES "strict mode")
  message(FATAL_ERROR "the schema does not compile as draft 2020-12 in strict mode:\n${out}${err}")
endif()

file(GLOB_RECURSE examples ${SOURCE_DIR}/examples/*.json)
file(GLOB_RECURSE suite_files ${SOURCE_DIR}/tests/*.json)
list(FILTER suite_files INCLUDE REGEX "/scenarios/[^/]+\\.json$|/tests/scenario-tests/[^/]+\\.json$")
file(GLOB refused ${here}/refused/*.json)
file(GLOB accepted ${here}/accepted/*.json)
file(GLOB readers_own ${here}/readers-own/*.json)
foreach(group examples suite_files refused accepted readers_own)
  if(NOT ${group})
    message(FATAL_ERROR "no files found for ${group}: the globs no longer fit the tree")
  endif()
endforeach()

# Runs the validator once on FILES; `valid` and `invalid` get the files it
# said so of. Each file must be in one of them.
function(zep_validate valid invalid)
  set(arguments "")
  foreach(file ${ARGN})
    list(APPEND arguments -d ${file})
  endforeach()
  execute_process(COMMAND ${validate} ${arguments} OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(said_valid "")
  set(said_invalid "")
  foreach(file ${ARGN})
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${file}")
    if(out MATCHES "(^|\n)${pattern} valid\n")
      list(APPEND said_valid ${file})
    elseif(err MATCHES "(^|\n)${pattern} invalid\n")
      list(APPEND said_invalid ${file})
    else()
      message(FATAL_ERROR "the validator said nothing of ${file}:\n${out}${err}")
    endif()
  endforeach()
  set(${valid} "${said_valid}" PARENT_SCOPE)
  set(${invalid} "${said_invalid}" PARENT_SCOPE)
  set(validator_errors "${err}" PARENT_SCOPE)
endfunction()

zep_validate(valid invalid ${examples} ${suite_files} ${accepted} ${readers_own})
foreach(file ${invalid})
  string(REGEX MATCH "${file} invalid\n[^\n]*" why "${validator_errors}")
  string(APPEND failures "the schema refuses ${file}, which zep-sandbox takes: ${why}\n")
endforeach()

zep_validate(valid invalid ${refused})
foreach(file ${valid})
  string(APPEND failures "the schema takes ${file}, which zep-sandbox refuses for its shape\n")
endforeach()

# Every example names the schema, so that an editor checks it.
file(READ ${SCHEMA} schema_text)
string(JSON schema_id GET "${schema_text}" "$id")
foreach(file ${examples})
  file(READ ${file} text)
  string(JSON named ERROR_VARIABLE missing GET "${text}" "$schema")
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(resolved "${named}" ABSOLUTE BASE_DIR ${folder})
  if(missing OR NOT (named STREQUAL schema_id OR resolved STREQUAL SCHEMA))
    string(APPEND failures "${file} names no schema by \"$schema\" (a path to ${SCHEMA} from the file, or ${schema_id})\n")
  endif()
endforeach()

# zep-sandbox on FILE must exit with EXPECTED; for a refusal its one line
# on stderr holds the file's description.
function(zep_run_sandbox file expected)
  execute_process(COMMAND ${SANDBOX} ${file} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL expected)
    set(failures "${failures}zep-sandbox ${file} exits with ${status}, not ${expected}: ${err}\n" PARENT_SCOPE)
    return()
  endif()
  if(expected EQUAL 2)
    file(READ ${file} text)
    string(JSON says GET "${text}" description)
    string(FIND "${err}" "${says}" at)
    if(at EQUAL -1)
      set(failures "${failures}zep-sandbox refuses ${file} for another reason than \"${says}\": ${err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

foreach(file ${refused} ${readers_own})
  zep_run_sandbox(${file} 2)
endforeach()
foreach(file ${accepted})
  zep_run_sandbox(${file} 0)
endforeach()

list(LENGTH refused refused_count)
list(LENGTH readers_own own_count)
list(LENGTH accepted accepted_count)
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "the schema and zep-sandbox agree: ${refused_count} refused by both, ${accepted_count} taken by both, "
               "${own_count} left to zep-sandbox; the examples and the suites' scenario files validate")
