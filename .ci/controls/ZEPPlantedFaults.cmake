# Planted faults in the adaptor library's own code (or in zep-sandbox's). A
# variant of the library is built from the same sources with the same options,
# save one source: a copy in the build folder with one passage of text replaced. The passage must
# occur exactly once, or configuring fails: a control whose fault was not
# planted would check nothing. The shipped library is never touched.
#
# Programs that run over a variant are copies of the project's own test and
# fuzz programs (same sources, options and libraries), linked with the variant
# instead of the library, or loading it where they load the library.

# zep_planted_library(NAME SOURCE <path under the project> PATTERN <text>
#                     REPLACEMENT <text> [COMPILE_OPTIONS <option>...] [OF <library>])
# The variant library NAME of the adaptor library, or of the project's
# library OF names (such as ZEPSandboxCliCore); with no SOURCE, every source
# is the library's own and only COMPILE_OPTIONS differ.
function(zep_planted_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;PATTERN;REPLACEMENT;OF" "COMPILE_OPTIONS")
  if(NOT arg_OF)
    set(arg_OF ZEPPrdPccAdaptors)
  endif()
  get_target_property(sources ${arg_OF} SOURCES)
  if(arg_SOURCE)
    set(original ${PROJECT_SOURCE_DIR}/${arg_SOURCE})
    list(FIND sources ${original} at)
    if(at EQUAL -1)
      message(FATAL_ERROR "planted fault ${name}: ${arg_SOURCE} is not a source of ${arg_OF}")
    endif()
    file(READ ${original} text)
    string(LENGTH "${arg_PATTERN}" length)
    string(FIND "${text}" "${arg_PATTERN}" first)
    string(FIND "${text}" "${arg_PATTERN}" last REVERSE)
    if(first EQUAL -1 OR length EQUAL 0)
      message(FATAL_ERROR "planted fault ${name}: its passage is not in ${arg_SOURCE}; plant it again where the code now is")
    elseif(NOT first EQUAL last)
      message(FATAL_ERROR "planted fault ${name}: its passage occurs more than once in ${arg_SOURCE}")
    endif()
    string(REPLACE "${arg_PATTERN}" "${arg_REPLACEMENT}" text "${text}")
    # Rewritten only when it changes, so that a configure does not rebuild it.
    get_filename_component(file ${original} NAME)
    set(planted ${CMAKE_CURRENT_BINARY_DIR}/${name}/${file})
    file(WRITE ${planted}.new "${text}")
    file(COPY_FILE ${planted}.new ${planted} ONLY_IF_DIFFERENT)
    file(REMOVE ${planted}.new)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${original})
    list(REMOVE_AT sources ${at})
    list(INSERT sources ${at} ${planted})
  endif()

  get_target_property(type ${arg_OF} TYPE)
  string(REPLACE "_LIBRARY" "" type ${type})
  add_library(${name} ${type} ${sources})
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES LINK_OPTIONS LINK_LIBRARIES LINK_DEPENDS
                   INTERFACE_INCLUDE_DIRECTORIES INTERFACE_LINK_LIBRARIES INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(value ${arg_OF} ${property})
    if(value)
      set_property(TARGET ${name} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  target_compile_options(${name} PRIVATE ${arg_COMPILE_OPTIONS})
endfunction()

# zep_program_over(NAME PROGRAM LIBRARY [OUTPUT_DIRECTORY <folder>] [OF <library>])
# The program NAME: a copy of the project's program PROGRAM that links or
# loads the variant LIBRARY where PROGRAM links or loads the adaptor library,
# or the library OF names.
function(zep_program_over name program library)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "OUTPUT_DIRECTORY;OF" "")
  if(NOT arg_OF)
    set(arg_OF ZEPPrdPccAdaptors)
  endif()
  get_target_property(sources ${program} SOURCES)
  get_target_property(folder ${program} SOURCE_DIR)
  list(TRANSFORM sources PREPEND ${folder}/ REGEX "^[^/$]")
  add_executable(${name} ${sources})
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES LINK_OPTIONS LINK_LIBRARIES)
    get_target_property(value ${program} ${property})
    if(value)
      list(TRANSFORM value REPLACE "^${arg_OF}$" ${library})
      string(REPLACE "$<TARGET_FILE:${arg_OF}>" "$<TARGET_FILE:${library}>" value "${value}")
      set_property(TARGET ${name} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  add_dependencies(${name} ${library})
  if(arg_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY})
  endif()
endfunction()

# zep_library_control(NAME GATE PROGRAM LIBRARY [ARGUMENTS <argument>...])
# The control NAME of the gate GATE: the project's test program PROGRAM run
# whole over the variant LIBRARY, as a test labelled <GATE>-control.
function(zep_library_control name gate program library)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "ARGUMENTS")
  zep_program_over(${name} ${program} ${library})
  add_test(NAME ${name} COMMAND ${name} ${arg_ARGUMENTS})
  set_tests_properties(${name} PROPERTIES LABELS ${gate}-control)
endfunction()
