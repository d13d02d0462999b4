# The host seam: which implementation of host/ the adaptor library links.
#
#   cmake -S . -B build/host -DZEP_HOST=<Name> [-DZEP_HOST_TARGET=<target>] [-DZEP_HOST_SETUP=<target>]
#
# ZEP_HOST empty (the default): the sandbox host of this tree.
# ZEP_HOST=<Name>: the host's own target, <Name>::<Name> unless
#   ZEP_HOST_TARGET names another, taken as it is when the build already has it
#   (a host built in the same tree) and otherwise found with
#   find_package(<Name> CONFIG REQUIRED). Such a build needs a compiler and
#   CMake only; the library links the host privately and has no run path, so
#   that the host process's own implementation is the one it meets.
# ZEP_HOST_SETUP: the host's implementation of the contract suites' setup
#   (contract/ZEPHostSetup.h), <Name>::<Name>Setup unless named; when it and
#   GoogleTest are there, the host contract suite and the portable suite run
#   on the named host as CTest tests.

set(ZEP_HOST "" CACHE STRING "The host package to build the library for (find_package(<Name> CONFIG)); empty: the sandbox host")
set(ZEP_HOST_TARGET "" CACHE STRING "The named host's target, when it is not <Name>::<Name>")
set(ZEP_HOST_SETUP "" CACHE STRING "The named host's setup target for the contract suites, when it is not <Name>::<Name>Setup")

if(ZEP_HOST STREQUAL "")
  set(ZEP_WITH_SANDBOX ON)
  set(ZEP_HOST_LINK_TARGET ZEPSandboxHost)
else()
  set(ZEP_WITH_SANDBOX OFF)
  if(ZEP_HOST_TARGET STREQUAL "")
    set(ZEP_HOST_LINK_TARGET ${ZEP_HOST}::${ZEP_HOST})
  else()
    set(ZEP_HOST_LINK_TARGET ${ZEP_HOST_TARGET})
  endif()
  if(NOT TARGET ${ZEP_HOST_LINK_TARGET})
    find_package(${ZEP_HOST} CONFIG REQUIRED)
  endif()
  if(NOT TARGET ${ZEP_HOST_LINK_TARGET})
    message(FATAL_ERROR "the host package ${ZEP_HOST} has no target ${ZEP_HOST_LINK_TARGET}: name its target with -DZEP_HOST_TARGET=<target>")
  endif()
  message(STATUS "The adaptor library is built for the host ${ZEP_HOST} (${ZEP_HOST_LINK_TARGET})")
endif()

# The library links its host privately: its own include folders (host/
# among them) come before any the host's target brings, and nothing of the
# host reaches what links the library. For a named host it carries no run
# path: the host process has loaded the host already.
function(zep_link_host target)
  target_link_libraries(${target} PRIVATE ${ZEP_HOST_LINK_TARGET})
  if(NOT ZEP_WITH_SANDBOX)
    set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON INSTALL_RPATH "")
  endif()
endfunction()

# The suites on the named host, when GoogleTest and the host's setup are
# there; otherwise the build is the library alone, and says why.
function(zep_named_host_tests)
  if(NOT BUILD_TESTING)
    return()
  endif()
  find_package(GTest QUIET)
  set(setup "${ZEP_HOST_SETUP}")
  if(NOT setup)
    set(setup ${ZEP_HOST}::${ZEP_HOST}Setup)
  endif()
  if(NOT GTest_FOUND)
    message(STATUS "No host contract tests: GoogleTest is not installed")
  elseif(NOT TARGET ${setup})
    message(STATUS "No host contract tests: the host has no setup target ${setup} (name it with -DZEP_HOST_SETUP)")
  else()
    include(GoogleTest)
    zep_add_host_contract_tests(HOST ${ZEP_HOST_LINK_TARGET} SETUP ${setup} LIBRARY ZEPPrdPccAdaptors PREFIX ${ZEP_HOST})
  endif()
  zep_add_import_check(ZEPPrdPccAdaptors)
endfunction()
