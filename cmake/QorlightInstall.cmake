# SPDX-License-Identifier: MIT
# Installs what a device build takes: the shipped libqorlight.so (not the sim variant), its public
# headers, the CMake package (qorlight::qorlight) and qorlight.pc; with the log service stand-in,
# the stand-in's libzelog.so as well. Installed files carry no RPATH: CMake drops the build tree's
# on install, and nothing sets an install RPATH.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QORLIGHT_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/qorlight")

# Components: "runtime" is what a device needs to run the light service, "development" what a
# build needs to link against the library. The stand-in is its own component, "zelog_standin".
install(TARGETS qorlight EXPORT qorlightTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT runtime
    NAMELINK_COMPONENT development)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/qorlight"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT development)
if(NOT QORLIGHT_SYSTEM_ZELOG)
  install(TARGETS zelog EXPORT qorlightTargets
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT zelog_standin)
endif()

install(EXPORT qorlightTargets NAMESPACE qorlight::
  DESTINATION "${QORLIGHT_PACKAGE_DIR}" COMPONENT development)
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/qorlightConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/qorlightConfig.cmake"
  INSTALL_DESTINATION "${QORLIGHT_PACKAGE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/qorlightConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/qorlightConfig.cmake"
              "${PROJECT_BINARY_DIR}/qorlightConfigVersion.cmake"
  DESTINATION "${QORLIGHT_PACKAGE_DIR}" COMPONENT development)

# The build tree is a package too, so a project built beside this one can use it uninstalled.
export(EXPORT qorlightTargets NAMESPACE qorlight::
  FILE "${PROJECT_BINARY_DIR}/qorlightTargets.cmake")

# qorlight.pc finds the prefix from its own place, so it holds in a staging directory and in a
# package alike.
file(RELATIVE_PATH QORLIGHT_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" QORLIGHT_PC_TO_PREFIX "${QORLIGHT_PC_TO_PREFIX}")
# Linking a program against libqorlight.so makes the linker look for the libzelog.so it needs.
# The stand-in lies beside it, which is no default directory of the linker's in a stage, so
# qorlight.pc names the place (-rpath-link only resolves that need: no -lzelog in the program, no
# RPATH in it). The platform's own libzelog.so is found where the platform's setup says.
if(QORLIGHT_SYSTEM_ZELOG)
  set(QORLIGHT_PC_ZELOG_LINK_PATH "")
else()
  set(QORLIGHT_PC_ZELOG_LINK_PATH " -Wl,-rpath-link,\${libdir}")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/qorlight.pc.in" "${PROJECT_BINARY_DIR}/qorlight.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/qorlight.pc"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT development)
