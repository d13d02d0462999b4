# Scenario files as CTest tests.
#
#   zep_add_scenario_tests(FILES <scenario.json>...
#                          [EXTENSIONS <module target or path>...]
#                          [PREFIX <name>]
#                          [LABELS <label>...]
#                          [ALLOW_NO_EXPECTATIONS]
#                          [EACH_STEP])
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
# EACH_STEP adds, beside each file's test, a test per step of the file,
# named <PREFIX>.<file name without .json>.<step number>-<call> (the first
# step is 1: "scenario.bracket.2-GetIntegerSva"), so that `ctest -R` runs or
# names one step. Each runs zep-sandbox with --step <number>: the setup and
# the steps up to that one run, and only that step is judged (its "expect"
# and the faults it carries), with the host's misuse in any of them; what the
# steps before it expect, and the scenario's "expect" of the end state, are
# the file's test's to judge. A step without an "expect" gets no test of its
# own unless the call says ALLOW_NO_EXPECTATIONS (then its test passes when
# the steps up to it run with no misuse). A file whose steps cannot be read
# has its file's test alone, which says why. The files are read when the
# project is configured, and a change to one configures it again.
#
# A call without FILES or with an unknown argument, a missing file, or two
# files of the same name under one PREFIX (their tests would share a name)
# stops the configuration with a message that says which.

function(zep_add_scenario_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ALLOW_NO_EXPECTATIONS;EACH_STEP" "PREFIX" "FILES;EXTENSIONS;LABELS")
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
    set(tests ${name})
    if(arg_EACH_STEP)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
      _zep_scenario_steps(${file} steps)
      foreach(step IN LISTS steps)
        string(REPLACE "|" ";" step "${step}")
        list(GET step 0 number)
        list(GET step 1 call)
        list(GET step 2 expects)
        if(NOT expects AND NOT arg_ALLOW_NO_EXPECTATIONS)
          continue()
        endif()
        add_test(NAME ${name}.${number}-${call}
                 COMMAND ZEPPrdPccAdaptors::zep-sandbox ${sandbox_options} --step ${number} ${file})
        list(APPEND tests ${name}.${number}-${call})
      endforeach()
    endif()
    if(arg_LABELS)
      set_tests_properties(${tests} PROPERTIES LABELS "${arg_LABELS}")
    endif()
  endforeach()
endfunction()

# The steps of a scenario file as "<number>|<call>|<whether it has an
# expect>", or none when its steps cannot be read (not JSON, no list of
# steps, a step without a call of a name): zep-sandbox then says why.
function(_zep_scenario_steps file out)
  set(${out} "" PARENT_SCOPE)
  file(READ ${file} text)
  string(JSON count ERROR_VARIABLE error LENGTH "${text}" steps)
  if(error OR count EQUAL 0)
    return()
  endif()
  set(steps "")
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON call ERROR_VARIABLE error GET "${text}" steps ${index} call)
    if(error OR NOT call MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      return()
    endif()
    string(JSON kind ERROR_VARIABLE error TYPE "${text}" steps ${index} expect)
    set(expects FALSE)
    if(NOT error)
      set(expects TRUE)
    endif()
    math(EXPR number "${index} + 1")
    list(APPEND steps "${number}|${call}|${expects}")
  endforeach()
  set(${out} "${steps}" PARENT_SCOPE)
endfunction()
