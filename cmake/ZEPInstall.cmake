# What `cmake --install` puts in place, by component, every path relative to
# the prefix so that a staged install can be moved:
#
#   Runtime      the adaptor library alone (libZEPPrdPccAdaptors.so.1 and its
#                versioned file): exactly what a host loads
#   HostHeaders  the host declarations and the contract suites' setup
#                interface, with the package ZEPHostHeaders (host/CMakeLists.txt)
#   Development  the library's class headers, the host declarations, the
#                package ZEPPrdPccAdaptors (find_package(ZEPPrdPccAdaptors 1
#                CONFIG)), the link name, the pkg-config file, and the host
#                contract and portable suites with zep_add_host_contract_tests
#   Sandbox      the sandbox host with its registration of extension classes
#                (beside the library's headers), its control surface (in a
#                folder of its own), zep-sandbox with its extensions module,
#                and zep_add_scenario_tests (sandbox builds)
#   Testing      the GoogleTest kit, beside the control surface, its
#                pkg-config file ZEPSandboxTesting.pc, and the sandbox's setup
#                for the contract suites (sandbox builds, with GoogleTest)
#   Documentation  the module developer's guide, the host integrator's page
#                and the sandbox's page, under share/doc/ZEPPrdPccAdaptors;
#                their example scenarios and the downstream example project
#                come with the Sandbox, under share/ZEPPrdPccAdaptors/examples
#
# The package's library target and the .pc file name the sandbox only in a
# build with it, and then only for what links the library into a program.
# The control surface's folder is on the include path of the targets that
# programs link (ZEPSandboxControl, ZEPSandboxTesting) and of nothing a
# module links: the library's target, the sandbox host's and the .pc file
# reach the library's headers and the registration header alone.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZEP_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ZEPPrdPccAdaptors)
set(ZEP_INSTALL_CONTROL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ZEPSandboxControl)
set(ZEP_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(ZEP_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(ZEP_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZEPPrdPccAdaptors)
set(ZEP_INSTALL_CONTRACTDIR ${CMAKE_INSTALL_DATADIR}/ZEPPrdPccAdaptors/contract)
set(ZEP_INSTALL_EXAMPLESDIR ${CMAKE_INSTALL_DATADIR}/ZEPPrdPccAdaptors/examples)
set(ZEP_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/ZEPPrdPccAdaptors)

# ---------------------------------------------------------------- Runtime and Development

file(GLOB zep_class_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/module/*.h ${PROJECT_SOURCE_DIR}/attributes/*.h
     ${PROJECT_SOURCE_DIR}/properties/*.h ${PROJECT_SOURCE_DIR}/adaptors/*.h)
file(GLOB zep_host_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/*.h)
list(FILTER zep_class_headers EXCLUDE REGEX "_internal\\.h$")
install(FILES ${zep_class_headers} ${zep_host_headers} DESTINATION ${ZEP_INSTALL_INCLUDEDIR} COMPONENT Development)

if(ZEP_WITH_SANDBOX)
  # The library finds the sandbox host beside it.
  set_target_properties(ZEPPrdPccAdaptors PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
install(TARGETS ZEPPrdPccAdaptors LIBRARY DESTINATION ${ZEP_INSTALL_LIBDIR} COMPONENT Runtime
        NAMELINK_COMPONENT Development)

# The suites an integrator runs on a host, with the function that builds them.
install(FILES ${PROJECT_SOURCE_DIR}/contract/ZEPHostSetup.h ${PROJECT_SOURCE_DIR}/contract/ZEPContractResult.h
        DESTINATION ${ZEP_INSTALL_CONTRACTDIR} COMPONENT Development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/contract/host ${PROJECT_SOURCE_DIR}/contract/portable
        DESTINATION ${ZEP_INSTALL_CONTRACTDIR} COMPONENT Development)
file(RELATIVE_PATH ZEP_CMAKEDIR_TO_CONTRACT /prefix/${ZEP_INSTALL_CMAKEDIR} /prefix/${ZEP_INSTALL_CONTRACTDIR})

# ---------------------------------------------------------------- Sandbox and Testing

set(ZEP_INSTALLS_SANDBOX ${ZEP_WITH_SANDBOX})
set(ZEP_INSTALLS_TESTING_KIT FALSE)
if(ZEP_WITH_SANDBOX)
  set_target_properties(ZEPSandboxExtensions PROPERTIES INSTALL_RPATH "$ORIGIN/..")
  install(TARGETS ZEPSandboxHost LIBRARY DESTINATION ${ZEP_INSTALL_LIBDIR} COMPONENT Sandbox NAMELINK_COMPONENT Sandbox)
  install(TARGETS ZEPSandboxExtensions LIBRARY DESTINATION ${ZEP_INSTALL_LIBDIR}/zep-sandbox COMPONENT Sandbox)
  install(TARGETS zep-sandbox RUNTIME DESTINATION ${ZEP_INSTALL_BINDIR} COMPONENT Sandbox)
  install(FILES ${PROJECT_SOURCE_DIR}/sandbox/control/ZEPSandboxExtension.h DESTINATION ${ZEP_INSTALL_INCLUDEDIR}
          COMPONENT Sandbox)
  install(FILES ${PROJECT_SOURCE_DIR}/sandbox/control/ZEPSandbox.h DESTINATION ${ZEP_INSTALL_CONTROL_INCLUDEDIR}
          COMPONENT Sandbox)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/ZEPScenarioTests.cmake DESTINATION ${ZEP_INSTALL_CMAKEDIR} COMPONENT Sandbox)
  # The scenario files' JSON Schema, which a scenario names by "$schema" for an editor to check it.
  install(FILES ${PROJECT_SOURCE_DIR}/schema/zep-scenario.schema.json
          DESTINATION ${CMAKE_INSTALL_DATADIR}/ZEPPrdPccAdaptors/schema COMPONENT Sandbox)
  # The scenarios the sandbox's page runs, beside the schema that their
  # "$schema" names (../schema/), and the downstream project that the guide
  # describes, ready to be copied and built against this install (its script
  # builds the source tree, so it stays there).
  file(GLOB zep_example_scenarios CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.json)
  install(FILES ${zep_example_scenarios} DESTINATION ${ZEP_INSTALL_EXAMPLESDIR} COMPONENT Sandbox)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/derived-extension DESTINATION ${ZEP_INSTALL_EXAMPLESDIR}
          COMPONENT Sandbox PATTERN run-against-staged-install.sh EXCLUDE)

  # The GoogleTest kit: its headers beside ZEPSandbox.h, its archive in lib/;
  # and the sandbox's setup, so that the installed contract suites run on
  # the installed sandbox.
  if(TARGET ZEPSandboxTesting)
    set(ZEP_INSTALLS_TESTING_KIT TRUE)
    set(ZEP_TESTING_KIT_ARCHIVE ${CMAKE_STATIC_LIBRARY_PREFIX}ZEPSandboxTesting${CMAKE_STATIC_LIBRARY_SUFFIX})
    install(FILES ${PROJECT_SOURCE_DIR}/sandbox/testing/ZEPSandboxTest.h
                  ${PROJECT_SOURCE_DIR}/sandbox/testing/ZEPSandboxMatchers.h
            DESTINATION ${ZEP_INSTALL_CONTROL_INCLUDEDIR} COMPONENT Testing)
    install(TARGETS ZEPSandboxTesting ARCHIVE DESTINATION ${ZEP_INSTALL_LIBDIR} COMPONENT Testing)
  endif()
  if(TARGET ZEPSandboxHostSetup)
    set(ZEP_SANDBOX_SETUP_ARCHIVE ${CMAKE_STATIC_LIBRARY_PREFIX}ZEPSandboxHostSetup${CMAKE_STATIC_LIBRARY_SUFFIX})
    install(TARGETS ZEPSandboxHostSetup ARCHIVE DESTINATION ${ZEP_INSTALL_LIBDIR} COMPONENT Testing)
  endif()
endif()

# ---------------------------------------------------------------- the package

# The package's configuration names the installed files; their names come
# from the targets, so the file is generated in two passes: the install
# paths first, then the generator expressions.
if(ZEP_WITH_SANDBOX)
  set(ZEP_SANDBOX_SONAME "$<TARGET_SONAME_FILE_NAME:ZEPSandboxHost>")
  set(ZEP_SANDBOX_FILE "$<TARGET_FILE_NAME:ZEPSandboxHost>")
endif()
configure_package_config_file(
  ${PROJECT_SOURCE_DIR}/cmake/ZEPPrdPccAdaptorsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfig.cmake.in
  INSTALL_DESTINATION ${ZEP_INSTALL_CMAKEDIR}
  PATH_VARS ZEP_INSTALL_INCLUDEDIR ZEP_INSTALL_CONTROL_INCLUDEDIR ZEP_INSTALL_LIBDIR ZEP_INSTALL_BINDIR)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfig.cmake
     INPUT ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfig.cmake.in)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfig.cmake
              ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/ZEPHostContract.cmake
        DESTINATION ${ZEP_INSTALL_CMAKEDIR} COMPONENT Development)

# pkg-config finds the prefix from where the file lies. A program that links
# the library also needs its host's library; a module does not.
file(RELATIVE_PATH ZEP_PKGCONFIG_TO_PREFIX /prefix/${ZEP_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZEP_PKGCONFIG_TO_PREFIX "${ZEP_PKGCONFIG_TO_PREFIX}")
if(ZEP_WITH_SANDBOX)
  set(ZEP_PKGCONFIG_DESCRIPTION "The product modeler's adaptor library, built for the sandbox host")
  set(ZEP_PKGCONFIG_LIBS_PRIVATE "Libs.private: -lZEPSandboxHost")
else()
  set(ZEP_PKGCONFIG_DESCRIPTION "The product modeler's adaptor library, built for the host ${ZEP_HOST}")
  set(ZEP_PKGCONFIG_LIBS_PRIVATE "")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/ZEPPrdPccAdaptors.pc.in ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptors.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptors.pc DESTINATION ${ZEP_INSTALL_LIBDIR}/pkgconfig
        COMPONENT Development)

# The kit through pkg-config, beside the library's file that it requires:
# the kit's two include folders, its archive and the sandbox host, and
# GoogleTest by the system's gtest and gmock files.
if(ZEP_INSTALLS_TESTING_KIT)
  # The kit is an archive: what it links comes on its own Libs line.
  set(ZEP_PKGCONFIG_DL_LIBS "")
  foreach(zep_dl_lib IN LISTS CMAKE_DL_LIBS)
    string(APPEND ZEP_PKGCONFIG_DL_LIBS " -l${zep_dl_lib}")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/ZEPSandboxTesting.pc.in ${PROJECT_BINARY_DIR}/package/ZEPSandboxTesting.pc
                 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/ZEPSandboxTesting.pc DESTINATION ${ZEP_INSTALL_LIBDIR}/pkgconfig
          COMPONENT Testing)
endif()

# ---------------------------------------------------------------- Documentation

# Every path these pages name is one of the install, or said to be of the
# source tree; the staged-install check of examples/derived-extension holds
# them to it.
install(FILES ${PROJECT_SOURCE_DIR}/docs/extending.md ${PROJECT_SOURCE_DIR}/docs/host.md
              ${PROJECT_SOURCE_DIR}/docs/sandbox.md
        DESTINATION ${ZEP_INSTALL_DOCDIR} COMPONENT Documentation)
