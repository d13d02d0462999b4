# The host contract suite and the portable suite, built against a host.
#
# A host integrator proves that a host meets what the adaptor library relies
# on by running two GoogleTest programs on it:
#
#   <PREFIX>HostContract  what any host must do for the library, test by
#                         test, written against the host declarations (host/)
#                         and the setup interface ZEPHostSetup.h alone;
#   <PREFIX>Portable      the library's main paths and the refusals any host
#                         gives on its own, through the library's exported
#                         classes; built only when LIBRARY is given.
#
# Usage:
#
#   include(ZEPHostContract)     # or include(<path>/ZEPHostContract.cmake)
#   find_package(GTest REQUIRED)
#   zep_add_host_contract_tests(HOST my-host SETUP my-host-setup
#                               [LIBRARY adaptor-library] [PREFIX MyHost])
#
#   HOST     the host's library target: the implementation of host/.
#   SETUP    a target built from one source of the host's own that defines
#            ZEPHostSetup::TheHost() (see ZEPHostSetup.h): how the suites make
#            late types, objects, knowledge values and types on this host and
#            read back what a call did. A static archive linking HOST is usual.
#   LIBRARY  the adaptor library built for HOST; without it only the host
#            contract program is built.
#   MUST_FAIL <Suite.Test>...
#            for a control host, built to break a rule: the contract program
#            is registered as one test per named contract test, which passes
#            only when that test fails on HOST (gtest's "[  FAILED  ]" line),
#            so that a suite that stopped catching the fault fails the build's
#            tests; labelled host-control. The portable program is not built.
#   PREFIX   the programs' name prefix (default: HOST's name). Each test is
#            registered with CTest under its program's name,
#            "<PREFIX>HostContract.<Suite>.<Test>" and
#            "<PREFIX>Portable.<Suite>.<Test>", so the suites of several hosts
#            run side by side in one build.
#
# Where things come from:
#
#   ZEP_HOST_CONTRACT_SOURCE_DIR  the suites' folder: host/ and portable/
#            beside ZEPHostSetup.h, which is on the programs' include path.
#            Default: ../contract from this file, which is the source tree's
#            layout; set it before the call when the suites lie elsewhere.
#   The host's declarations (ZEPBaseUnknown.h, ...) and, for the portable
#   program, the library's class headers are taken from the usage
#   requirements of HOST and LIBRARY (their INTERFACE_INCLUDE_DIRECTORIES,
#   directly or through the targets they link): a host target must carry the
#   include folder of its host/ headers. The suites include nothing else.
#
# Run them with ctest -R '^<PREFIX>(HostContract|Portable)\.' or run the two
# programs directly.

if(NOT DEFINED ZEP_HOST_CONTRACT_SOURCE_DIR)
  get_filename_component(ZEP_HOST_CONTRACT_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../contract" ABSOLUTE)
endif()

function(zep_add_host_contract_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "HOST;SETUP;LIBRARY;PREFIX" "MUST_FAIL")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zep_add_host_contract_tests: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required HOST SETUP)
    if(NOT arg_${required})
      message(FATAL_ERROR "zep_add_host_contract_tests: ${required} <target> is required")
    endif()
    if(NOT TARGET ${arg_${required}})
      message(FATAL_ERROR "zep_add_host_contract_tests: ${required} ${arg_${required}} is not a target")
    endif()
  endforeach()
  if(arg_LIBRARY AND NOT TARGET ${arg_LIBRARY})
    message(FATAL_ERROR "zep_add_host_contract_tests: LIBRARY ${arg_LIBRARY} is not a target")
  endif()
  if(NOT arg_PREFIX)
    set(arg_PREFIX ${arg_HOST})
  endif()
  set(suites ${ZEP_HOST_CONTRACT_SOURCE_DIR})
  if(NOT EXISTS ${suites}/ZEPHostSetup.h)
    message(FATAL_ERROR "zep_add_host_contract_tests: no ZEPHostSetup.h in ZEP_HOST_CONTRACT_SOURCE_DIR (${suites})")
  endif()
  if(NOT TARGET GTest::gtest_main)
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
  find_package(Threads REQUIRED)

  file(GLOB contract_sources CONFIGURE_DEPENDS ${suites}/host/*.cpp)
  set(contract ${arg_PREFIX}HostContract)
  add_executable(${contract} ${contract_sources})
  target_include_directories(${contract} PRIVATE ${suites} ${suites}/host)
  target_link_libraries(${contract} PRIVATE ${arg_HOST} ${arg_SETUP} GTest::gtest_main Threads::Threads)
  if(arg_MUST_FAIL)
    foreach(test ${arg_MUST_FAIL})
      string(REPLACE "." "\\." pattern "${test}")
      add_test(NAME ${contract}.${test}.Fails COMMAND ${contract} --gtest_filter=${test})
      set_tests_properties(${contract}.${test}.Fails PROPERTIES PASS_REGULAR_EXPRESSION "\\[  FAILED  \\] ${pattern}"
                                                                  TIMEOUT 300 LABELS host-control)
    endforeach()
    return()
  endif()
  gtest_discover_tests(${contract} TEST_PREFIX ${contract}. DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

  if(arg_LIBRARY)
    file(GLOB portable_sources CONFIGURE_DEPENDS ${suites}/portable/*.cpp)
    set(portable ${arg_PREFIX}Portable)
    add_executable(${portable} ${portable_sources})
    target_include_directories(${portable} PRIVATE ${suites} ${suites}/portable)
    target_link_libraries(${portable} PRIVATE ${arg_LIBRARY} ${arg_HOST} ${arg_SETUP} GTest::gtest_main Threads::Threads)
    gtest_discover_tests(${portable} TEST_PREFIX ${portable}. DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
