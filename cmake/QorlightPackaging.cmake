# SPDX-License-Identifier: MIT
# Debian packages from `cpack -G DEB` in the build directory, one per install component:
#   libqorlight1       the runtime library, named after its SONAME as Debian names libraries,
#                      and, for a mode that writes LED triggers, the modules-load.d entry that
#                      loads their kernel modules at boot
#   libqorlight-dev    headers, the link name libqorlight.so, the CMake package and qorlight.pc
#   libzelog-standin   the log service stand-in, only when the build installs it
#                      (QORLIGHT_INSTALL_ZELOG_STANDIN); a device build with
#                      QORLIGHT_SYSTEM_ZELOG=ON takes libzelog.so from the platform instead
#   qorlight-tools     the board check qorlight-check, when the build makes it
#                      (QORLIGHT_BUILD_TOOLS)
# and, for each package with a shared library or a program, a -dbg package with its debug
# information (the library itself is packaged stripped, with a debug link). libqorlight1 depends on
# the virtual package libzelog: the stand-in's package provides it, and so can the platform's own
# log package. Dependencies on the C and C++ runtimes come from dpkg-shlibdeps. lintian finds no
# error and no warning in them (.ci/stages/45-packages.sh); each warning it would give is
# overridden, with its reason, in cmake/debian/<package>.lintian-overrides, installed with the
# package. A project that takes qorlight as a subproject makes its own packages: there is no CPack
# here.
include_guard(GLOBAL)
include(QorlightTriggerModules)

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  message(STATUS "qorlight: no Debian packages from a cross build: dpkg-shlibdeps needs the "
                 "target's C and C++ runtimes installed as packages of the target architecture")
  return()
endif()

set(QORLIGHT_DEB_MAINTAINER "qorlight maintainers <maintainers@example.org>")
set(QORLIGHT_DEB_VERSION "${PROJECT_VERSION}")
set(QORLIGHT_DEB_RUNTIME "libqorlight${PROJECT_VERSION_MAJOR}")
set(debian_dir "${CMAKE_CURRENT_LIST_DIR}/debian")
set(control_dir "${PROJECT_BINARY_DIR}/debian")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorlight)
set(CPACK_PACKAGE_CONTACT "${QORLIGHT_DEB_MAINTAINER}")
# Each package's description starts with its own summary; CPack would put the project's first.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${QORLIGHT_DEB_VERSION}")
set(CPACK_DEBIAN_PACKAGE_SOURCE qorlight)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

# The files every package carries in /usr/share/doc/<package>: the copyright file and the
# changelog, compressed as Debian wants it (gzip -9n: no name or time in the header). They are
# installed by a component's own install only, as cpack makes it, not by a whole install. The
# changelog's date is the configuration's, or SOURCE_DATE_EPOCH when that is set.
string(TIMESTAMP QORLIGHT_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${debian_dir}/changelog.in" "${control_dir}/changelog" @ONLY)
find_program(QORLIGHT_GZIP gzip REQUIRED)
execute_process(COMMAND "${QORLIGHT_GZIP}" -9nfk "${control_dir}/changelog"
                COMMAND_ERROR_IS_FATAL ANY)

function(qorlight_package_docs component package)
  install(FILES "${debian_dir}/copyright" "${control_dir}/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}"
    COMPONENT ${component} EXCLUDE_FROM_ALL)
  if(EXISTS "${debian_dir}/${package}.lintian-overrides")
    install(FILES "${debian_dir}/${package}.lintian-overrides"
      DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME ${package}
      COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endfunction()

# Each shared library (or, with DESTINATION, a program installed there) is packaged stripped,
# with a debug link, and its debug information goes to a package of its own, `debug_package`,
# that depends on the library's. CPack's own -dbgsym packages are not used: CPack 3.25 lists them
# in md5sums under absolute paths.
function(qorlight_package_debug_info target component debug_package)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "DESTINATION" "")
  if(NOT arg_DESTINATION)
    set(arg_DESTINATION "${CMAKE_INSTALL_LIBDIR}")
  endif()
  set(debug_component ${component}_debug)
  foreach(mode IN ITEMS strip debug)
    set(mode_component ${component})
    if(mode STREQUAL "debug")
      set(mode_component ${debug_component})
    endif()
    install(CODE "block()
  set(MODE ${mode})
  set(LIBRARY \"$<TARGET_FILE:${target}>\")
  set(INSTALLED_NAME \"$<TARGET_FILE_NAME:${target}>\")
  set(LIBDIR \"${arg_DESTINATION}\")
  set(WORK_DIR \"${PROJECT_BINARY_DIR}/debug-info\")
  set(OBJCOPY \"${CMAKE_OBJCOPY}\")
  set(READELF \"${CMAKE_READELF}\")
  include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/split_debug_info.cmake\")
endblock()" COMPONENT ${mode_component} EXCLUDE_FROM_ALL)
  endforeach()
  string(TOUPPER ${debug_component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${debug_package} PARENT_SCOPE)
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION debug PARENT_SCOPE)
  set(CPACK_DEBIAN_${upper}_PACKAGE_SHLIBDEPS OFF PARENT_SCOPE)
  set(CPACK_COMPONENT_${upper}_DEPENDS ${component} PARENT_SCOPE)
  list(APPEND CPACK_COMPONENTS_ALL ${debug_component})
  set(CPACK_COMPONENTS_ALL "${CPACK_COMPONENTS_ALL}" PARENT_SCOPE)
  qorlight_package_docs(${debug_component} ${debug_package})
endfunction()

# The symbols and shlibs files of libqorlight1, from the version script's nodes: every symbol of
# node QORLIGHT_X.Y came with version X.Y, so a program using one depends on libqorlight1
# (>= X.Y). The symbols file lists the built library's symbols (cmake/debian_symbols.cmake); the
# shlibs file, for tools that read no symbols file, asks for the latest node's version.
file(STRINGS "${PROJECT_SOURCE_DIR}/src/libqorlight.map" version_nodes
     REGEX "^QORLIGHT_[0-9]+\\.[0-9]+ *{")
if(NOT version_nodes)
  message(FATAL_ERROR "src/libqorlight.map has no QORLIGHT_X.Y version node")
endif()
list(GET version_nodes -1 latest_node)
string(REGEX MATCH "^QORLIGHT_([0-9.]+)" latest_node "${latest_node}")
file(CONFIGURE OUTPUT "${control_dir}/runtime/shlibs" CONTENT
     "libqorlight ${PROJECT_VERSION_MAJOR} ${QORLIGHT_DEB_RUNTIME} (>= ${CMAKE_MATCH_1})\n")
add_custom_command(OUTPUT "${control_dir}/runtime/symbols"
  COMMAND "${CMAKE_COMMAND}" -DLIBRARY=$<TARGET_FILE:qorlight> -DNM=${CMAKE_NM}
          -DSONAME=$<TARGET_SONAME_FILE_NAME:qorlight> -DPACKAGE=${QORLIGHT_DEB_RUNTIME}
          -DDEV_PACKAGE=libqorlight-dev "-DOUTPUT=${control_dir}/runtime/symbols"
          -P "${CMAKE_CURRENT_LIST_DIR}/debian_symbols.cmake"
  DEPENDS qorlight "${CMAKE_CURRENT_LIST_DIR}/debian_symbols.cmake"
  COMMENT "Writing the Debian symbols file of ${QORLIGHT_DEB_RUNTIME}" VERBATIM)
add_custom_target(qorlight_debian_symbols ALL DEPENDS "${control_dir}/runtime/symbols")

# `text` as lines of at most 79 bytes, broken between words, for a package's long description.
function(qorlight_wrap_description out text)
  string(REPLACE " " ";" words "${text}")
  set(lines "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER 79)
      string(APPEND lines "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${out} "${lines}${line}" PARENT_SCOPE)
endfunction()

# What this build drives, as its packages say: one build is for the LEDs of one kind of board.
qorlight_get_led_mode(configured)
if("discover" IN_LIST mode_flags)
  set(drives "the indicator it finds under /sys/class/leds at its first call: three separate red, green and blue LED class devices, one multicolor LED class device or, where neither is found, the one single-color status LED (run qorlight-check on the device to see which)")
elseif(mode_kind STREQUAL "single")
  list(GET mode_leds 0 device)
  set(drives "the single-color LED class device ${device} under /sys/class/leds, each color at the level of its brightest byte")
elseif(mode_kind STREQUAL "multicolor")
  list(GET mode_leds 0 device)
  list(JOIN mode_index " " index)
  set(drives "the multicolor LED class device ${device} under /sys/class/leds (multi_index \"${index}\")")
else()
  list(GET mode_leds 0 red)
  list(GET mode_leds 1 green)
  list(GET mode_leds 2 blue)
  if(mode_leds STREQUAL "red;green;blue")
    set(drives "the LED class devices red, green and blue under /sys/class/leds")
  else()
    set(drives "the LED class devices ${red} (red), ${green} (green) and ${blue} (blue) under /sys/class/leds")
  endif()
endif()
qorlight_wrap_description(QORLIGHT_DEB_DRIVES
  "qorlight shows a device's battery and notification lights and reports each failure as a status code and a record for the platform log service libzelog.so. This build (LED mode: ${mode_title}) drives ${drives}.")

set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "${QORLIGHT_DEB_RUNTIME}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS libzelog)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    "${control_dir}/runtime/symbols" "${control_dir}/runtime/shlibs" "${debian_dir}/triggers")
qorlight_trigger_modules(trigger_modules)
if(trigger_modules)
  list(JOIN trigger_modules ", " modules)
  qorlight_wrap_description(runtime_holds
    "This package holds the shared library a light service links and a modules-load.d entry that loads the kernel modules of the LED triggers it writes at boot (${modules}).")
else()
  set(runtime_holds "This package holds the shared library a light service links.")
endif()
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
"driver library for the RGB indicator LED
${QORLIGHT_DEB_DRIVES}
${runtime_holds}")
qorlight_package_docs(runtime ${QORLIGHT_DEB_RUNTIME})
qorlight_package_debug_info(qorlight runtime ${QORLIGHT_DEB_RUNTIME}-dbg)
set(CPACK_COMPONENT_RUNTIME_DEBUG_DESCRIPTION
"driver library for the RGB indicator LED - debug information
The debug information of libqorlight.so.${PROJECT_VERSION_MAJOR} in ${QORLIGHT_DEB_RUNTIME},
found by debuggers through the library's build ID.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqorlight-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
"driver library for the RGB indicator LED - development files
${QORLIGHT_DEB_DRIVES}
This package holds the headers, the link name libqorlight.so, the CMake
package (qorlight::qorlight) and the pkg-config file qorlight.pc.")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
qorlight_package_docs(development libqorlight-dev)

if(QORLIGHT_INSTALLS_ZELOG_STANDIN)
  list(APPEND CPACK_COMPONENTS_ALL zelog_standin)
  set(CPACK_DEBIAN_ZELOG_STANDIN_PACKAGE_NAME libzelog-standin)
  set(CPACK_DEBIAN_ZELOG_STANDIN_PACKAGE_SECTION libs)
  # One libzelog.so per system: the stand-in gives way to the platform's log package.
  set(CPACK_DEBIAN_ZELOG_STANDIN_PACKAGE_PROVIDES libzelog)
  set(CPACK_DEBIAN_ZELOG_STANDIN_PACKAGE_CONFLICTS libzelog)
  set(CPACK_DEBIAN_ZELOG_STANDIN_PACKAGE_REPLACES libzelog)
  set(CPACK_DEBIAN_ZELOG_STANDIN_PACKAGE_CONTROL_EXTRA "${debian_dir}/triggers")
  set(CPACK_COMPONENT_ZELOG_STANDIN_DESCRIPTION
"log service stand-in (libzelog.so) for qorlight
This is not the platform's log service: it stands in for it on machines
without the platform, so that qorlight can be linked and run there. It prints
each record to standard error. A platform's own log package that provides
libzelog replaces it.")
  qorlight_package_docs(zelog_standin libzelog-standin)
  qorlight_package_debug_info(zelog zelog_standin libzelog-standin-dbg)
  set(CPACK_COMPONENT_ZELOG_STANDIN_DEBUG_DESCRIPTION
"log service stand-in (libzelog.so) for qorlight - debug information
The debug information of the stand-in libzelog.so from libzelog-standin,
found by debuggers through the library's build ID.")
endif()

if(QORLIGHT_BUILD_TOOLS)
  list(APPEND CPACK_COMPONENTS_ALL tools)
  set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME qorlight-tools)
  set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
  set(CPACK_COMPONENT_TOOLS_DESCRIPTION
"board check for the qorlight RGB indicator LED driver
qorlight-check lists a board's LED class devices under /sys/class/leds, says
which RGB indicator qorlight finds there and why, prints the configure line of
a build for that board, names each file the light service's user cannot write,
and prints a udev rule that gives a group write access to them.")
  qorlight_package_docs(tools qorlight-tools)
  qorlight_package_debug_info(qorlight-check tools qorlight-tools-dbg
                              DESTINATION "${CMAKE_INSTALL_BINDIR}")
  set(CPACK_COMPONENT_TOOLS_DEBUG_DESCRIPTION
"board check for the qorlight RGB indicator LED driver - debug information
The debug information of qorlight-check from qorlight-tools, found by
debuggers through the program's build ID.")
endif()

include(CPack)
