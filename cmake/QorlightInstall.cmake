# SPDX-License-Identifier: MIT
# The project's install rules, included only with QORLIGHT_INSTALL (CMakeLists.txt), as are the
# packages' own (cmake/QorlightPackaging.cmake). They install what a device build takes: the shipped
# libqorlight.so (not the sim variant), its public headers, the CMake package (qorlight::qorlight)
# and qorlight.pc; for a mode that writes LED triggers, a modules-load.d entry naming their kernel
# modules; the board check qorlight-check with its man page when the build makes it; and the log
# service stand-in's libzelog.so only with QORLIGHT_INSTALL_ZELOG_STANDIN. Installed files carry no
# RPATH: CMake drops the build tree's on install, and nothing sets an install RPATH.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(QorlightTriggerModules)

set(QORLIGHT_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/qorlight")

# Whether the install holds the stand-in: only a build that makes it, and only when asked, since
# on a device it would shadow the platform's own log service (CMakeLists.txt).
if(NOT QORLIGHT_SYSTEM_ZELOG AND QORLIGHT_INSTALL_ZELOG_STANDIN)
  set(QORLIGHT_INSTALLS_ZELOG_STANDIN TRUE)
else()
  set(QORLIGHT_INSTALLS_ZELOG_STANDIN FALSE)
endif()

# Components: "runtime" is what a device needs to run the light service, "development" what a
# build needs to link against the library, "tools" the board check. The stand-in is its own
# component, "zelog_standin".
install(TARGETS qorlight EXPORT qorlightTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT runtime
    NAMELINK_COMPONENT development)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/qorlight"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT development)
if(QORLIGHT_INSTALLS_ZELOG_STANDIN)
  install(TARGETS zelog EXPORT qorlightTargets
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT zelog_standin)
elseif(NOT QORLIGHT_SYSTEM_ZELOG)
  # The exported qorlight::qorlight names each shared library it links, so the stand-in needs an
  # export set too: one of its own, qorlight::zelog, installed with it only by a component install
  # of zelog_standin, and loaded by qorlightConfig.cmake where it is installed.
  install(TARGETS zelog EXPORT qorlightZelogStandinTargets
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT zelog_standin EXCLUDE_FROM_ALL)
  install(EXPORT qorlightZelogStandinTargets NAMESPACE qorlight::
    DESTINATION "${QORLIGHT_PACKAGE_DIR}" COMPONENT zelog_standin EXCLUDE_FROM_ALL)
  export(EXPORT qorlightZelogStandinTargets NAMESPACE qorlight::
    FILE "${PROJECT_BINARY_DIR}/qorlightZelogStandinTargets.cmake")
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
if(QORLIGHT_INSTALLS_ZELOG_STANDIN)
  set(QORLIGHT_PC_ZELOG_LINK_PATH " -Wl,-rpath-link,\${libdir}")
else()
  set(QORLIGHT_PC_ZELOG_LINK_PATH "")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/qorlight.pc.in" "${PROJECT_BINARY_DIR}/qorlight.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/qorlight.pc"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT development)

# The kernel modules of the triggers the library writes, loaded at boot by systemd-modules-load.
# systemd reads <prefix>/lib/modules-load.d for the prefixes /usr and /usr/local; it is not a
# multiarch directory. Under another prefix the entry lies unread until the image links it into
# /etc/modules-load.d. A mode that writes no trigger installs none.
qorlight_trigger_modules(trigger_modules)
if(trigger_modules)
  list(JOIN trigger_modules "\n" modules)
  set(modules_load "${PROJECT_BINARY_DIR}/modules-load.d/qorlight.conf")
  file(CONFIGURE OUTPUT "${modules_load}"
       CONTENT "# The kernel modules of the LED triggers that libqorlight.so writes.\n${modules}\n")
  install(FILES "${modules_load}" DESTINATION lib/modules-load.d COMPONENT runtime)
endif()

if(QORLIGHT_BUILD_TOOLS)
  install(TARGETS qorlight-check RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tools)
  # Man pages are installed compressed, as Debian wants them (gzip -9n: no name or time in the
  # header); where gzip is missing, as it is.
  set(man_page "${PROJECT_SOURCE_DIR}/tools/qorlight-check/qorlight-check.1")
  find_program(QORLIGHT_GZIP gzip)
  if(QORLIGHT_GZIP)
    set(compressed "${PROJECT_BINARY_DIR}/qorlight-check.1.gz")
    add_custom_command(OUTPUT "${compressed}"
      COMMAND "${QORLIGHT_GZIP}" -9n -c "${man_page}" > "${compressed}"
      DEPENDS "${man_page}" COMMENT "Compressing the man page qorlight-check.1")
    add_custom_target(qorlight_check_man_page ALL DEPENDS "${compressed}")
    set(man_page "${compressed}")
  endif()
  install(FILES "${man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT tools)
endif()
