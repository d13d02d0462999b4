# What `cmake --install` puts in place: the public headers, both libraries
# with their SOVERSION, zep-sandbox with the sandbox's extensions module, a
# CMake package (find_package(ZEPPrdPccAdaptors CONFIG) gives the imported
# targets ZEPPrdPccAdaptors::ZEPPrdPccAdaptors, ZEPPrdPccAdaptors::ZEPSandboxHost
# and ZEPPrdPccAdaptors::zep-sandbox, the GoogleTest kit
# ZEPPrdPccAdaptors::ZEPSandboxTesting unless ZEP_TESTING_KIT is off and the
# tests are not built, and the function zep_add_scenario_tests)
# and a pkg-config file. Every installed path is relative to the prefix, so a
# staged install can be moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZEP_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ZEPPrdPccAdaptors)
set(ZEP_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(ZEP_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(ZEP_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZEPPrdPccAdaptors)

# The host's declarations, the library's class headers, the sandbox's
# control surface and its registration of extension classes, side by side
# as the sources include them. A folder's
# *_internal.h headers stay behind.
file(GLOB zep_public_headers CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/host/*.h ${PROJECT_SOURCE_DIR}/module/*.h ${PROJECT_SOURCE_DIR}/attributes/*.h
     ${PROJECT_SOURCE_DIR}/properties/*.h ${PROJECT_SOURCE_DIR}/adaptors/*.h)
list(FILTER zep_public_headers EXCLUDE REGEX "_internal\\.h$")
install(FILES ${zep_public_headers} ${PROJECT_SOURCE_DIR}/sandbox/control/ZEPSandbox.h
              ${PROJECT_SOURCE_DIR}/sandbox/control/ZEPSandboxExtension.h
        DESTINATION ${ZEP_INSTALL_INCLUDEDIR})

# The adaptor library finds the sandbox host beside it; zep-sandbox finds
# both from bin/, and its extensions module from lib/zep-sandbox/.
set_target_properties(ZEPPrdPccAdaptors PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(ZEPSandboxExtensions PROPERTIES INSTALL_RPATH "$ORIGIN/..")
install(TARGETS ZEPSandboxHost ZEPPrdPccAdaptors LIBRARY DESTINATION ${ZEP_INSTALL_LIBDIR})
install(TARGETS ZEPSandboxExtensions LIBRARY DESTINATION ${ZEP_INSTALL_LIBDIR}/zep-sandbox)
install(TARGETS zep-sandbox RUNTIME DESTINATION ${ZEP_INSTALL_BINDIR})

# The GoogleTest kit: its headers beside ZEPSandbox.h, its archive in lib/.
if(TARGET ZEPSandboxTesting)
  set(ZEP_INSTALLS_TESTING_KIT TRUE)
  set(ZEP_TESTING_KIT_ARCHIVE ${CMAKE_STATIC_LIBRARY_PREFIX}ZEPSandboxTesting${CMAKE_STATIC_LIBRARY_SUFFIX})
  install(FILES ${PROJECT_SOURCE_DIR}/sandbox/testing/ZEPSandboxTest.h
                ${PROJECT_SOURCE_DIR}/sandbox/testing/ZEPSandboxMatchers.h
          DESTINATION ${ZEP_INSTALL_INCLUDEDIR})
  install(TARGETS ZEPSandboxTesting ARCHIVE DESTINATION ${ZEP_INSTALL_LIBDIR})
else()
  set(ZEP_INSTALLS_TESTING_KIT FALSE)
endif()

# The package's configuration names the installed files; their names come
# from the targets, so the file is generated in two passes: the install
# paths first, then the generator expressions.
configure_package_config_file(
  ${PROJECT_SOURCE_DIR}/cmake/ZEPPrdPccAdaptorsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfig.cmake.in
  INSTALL_DESTINATION ${ZEP_INSTALL_CMAKEDIR}
  PATH_VARS ZEP_INSTALL_INCLUDEDIR ZEP_INSTALL_LIBDIR ZEP_INSTALL_BINDIR)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfig.cmake
     INPUT ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfig.cmake.in)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfig.cmake
              ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptorsConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/ZEPScenarioTests.cmake
        DESTINATION ${ZEP_INSTALL_CMAKEDIR})

# pkg-config finds the prefix from where the file lies.
file(RELATIVE_PATH ZEP_PKGCONFIG_TO_PREFIX /prefix/${ZEP_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZEP_PKGCONFIG_TO_PREFIX "${ZEP_PKGCONFIG_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/ZEPPrdPccAdaptors.pc.in ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptors.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/ZEPPrdPccAdaptors.pc DESTINATION ${ZEP_INSTALL_LIBDIR}/pkgconfig)
