# The import gate: what a built adaptor library imports from its host and
# from the runtimes, against the committed baseline abi/libZEPPrdPccAdaptors.imports.
#
# zep_add_import_check(<library target> [NAME <test name>])
# In a build like the baseline's (g++, RelWithDebInfo) both sections must
# match it exactly. In any other build without sanitizers or fuzzer
# instrumentation (whose runtimes add imports of their own), what inlining
# and the compiler leave to the host and the runtime differs in form, so
# only a host import that the baseline does not list fails.
set(ZEP_IMPORTS_BASELINE ${CMAKE_CURRENT_LIST_DIR}/../abi/libZEPPrdPccAdaptors.imports)
set(ZEP_IMPORTS_CHECK ${CMAKE_CURRENT_LIST_DIR}/../abi/check-imports)

function(zep_add_import_check target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME" "")
  if(NOT arg_NAME)
    set(arg_NAME ZEPImportsBaseline)
  endif()
  if(ZEP_SANITIZE OR ZEP_FUZZ)
    add_test(NAME ${arg_NAME}
             COMMAND sh -c "echo 'skipped: the sanitizers and the fuzzer add imports of their own'; exit 77")
    set_tests_properties(${arg_NAME} PROPERTIES SKIP_RETURN_CODE 77)
    return()
  endif()
  set(scope)
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo"))
    set(scope --host-only)
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${ZEP_IMPORTS_CHECK} ${scope} ${ZEP_IMPORTS_BASELINE} $<TARGET_FILE:${target}>)
endfunction()
