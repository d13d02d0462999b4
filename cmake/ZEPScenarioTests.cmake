# Scenario files as CTest tests.
#
#   zep_add_scenario_tests(FILES <scenario.json>...
#                          [EXTENSIONS <module target or path>...]
#                          [PREFIX <name>]
#                          [LABELS <label>...]
#                          [ALLOW_NO_EXPECTATIONS])
#
# Adds one test per scenario file, named <PREFIX>.<file name without .json>
# (PREFIX defaults to "scenario", so tests/bracket.json is the test
# "scenario.bracket"). Each test runs the package's zep-sandbox
# (ZEPPrdPccAdaptors::zep-sandbox) on its file, with one --extensions option
# per EXTENSIONS entry, in the order given: a module target gives its built
# file, anything else is a path to a module, relative to the current source
# folder. Relative FILES are relative to the current source folder too.
#
# A test passes when zep-sandbox exits with 0: the scenario ran and met every
# expectation written in it. It fails on 1 (an expectation was not met, or
# the host was misused), on 2 (the command line, the scenario, the library or
# a module was unusable), on 3 (a module threw) and on a module's fatal
# signal; zep-sandbox prints its report, or the one line that says why
# nothing ran or what ran last, which `ctest --output-on-failure` shows. LABELS are given to every test, so
# `ctest -L <label>` runs them alone.
#
# A scenario that expects nothing (no "expect" of a step or of the scenario,
# no fault that must fire) would pass whatever its steps answer, so its test
# fails (zep-sandbox runs with --require-expectations) unless the call says
# ALLOW_NO_EXPECTATIONS: then each of its files passes when it runs with no
# misuse of the host. The permission is the registration's, not the file's:
# zep-sandbox itself runs such files for their report, and a call that allows
# them names them apart from the files that are tests of a module.
#
# A call without FILES or with an unknown argument, a missing file, or two
# files of the same name under one PREFIX (their tests would share a name)
# stops the configuration with a message that says which.

function(zep_add_scenario_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ALLOW_NO_EXPECTATIONS" "PREFIX" "FILES;EXTENSIONS;LABELS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zep_add_scenario_tests: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_FILES)
    message(FATAL_ERROR "zep_add_scenario_tests: no scenario FILES given")
  endif()
  if(NOT TARGET ZEPPrdPccAdaptors::zep-sandbox)
    message(FATAL_ERROR "zep_add_scenario_tests: ZEPPrdPccAdaptors::zep-sandbox is not known here "
                        "(find_package(ZEPPrdPccAdaptors) first)")
  endif()
  if(NOT DEFINED arg_PREFIX)
    set(arg_PREFIX scenario)
  endif()

  set(sandbox_options)
  if(NOT arg_ALLOW_NO_EXPECTATIONS)
    list(APPEND sandbox_options --require-expectations)
  endif()
  foreach(module IN LISTS arg_EXTENSIONS)
    if(TARGET ${module})
      list(APPEND sandbox_options --extensions $<TARGET_FILE:${module}>)
    else()
      cmake_path(ABSOLUTE_PATH module BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
      list(APPEND sandbox_options --extensions ${module})
    endif()
  endforeach()

  set(names)
  foreach(file IN LISTS arg_FILES)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    if(NOT EXISTS ${file} OR IS_DIRECTORY ${file})
      message(FATAL_ERROR "zep_add_scenario_tests: no scenario file ${file}")
    endif()
    cmake_path(GET file STEM LAST_ONLY stem)
    set(name ${arg_PREFIX}.${stem})
    if(name IN_LIST names)
      message(FATAL_ERROR "zep_add_scenario_tests: two scenario files would both be the test ${name}: "
                          "give them other names or separate PREFIXes (the second is ${file})")
    endif()
    list(APPEND names ${name})
    add_test(NAME ${name} COMMAND ZEPPrdPccAdaptors::zep-sandbox ${sandbox_options} ${file})
    if(arg_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
    endif()
  endforeach()
endfunction()
