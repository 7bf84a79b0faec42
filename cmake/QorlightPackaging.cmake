# Debian packages from `cpack -G DEB` in the build directory, one per install component:
#   libqorlight1       the runtime library, named after its SONAME as Debian names libraries
#   libqorlight-dev    headers, the link name libqorlight.so, the CMake package and qorlight.pc
#   libzelog-standin   the log service stand-in, only when the build uses it; a device build with
#                      QORLIGHT_SYSTEM_ZELOG=ON takes libzelog.so from the platform instead
# Dependencies on the C and C++ runtimes come from dpkg-shlibdeps.
include_guard(GLOBAL)

if(CMAKE_CROSSCOMPILING)
  message(STATUS "qorlight: no Debian packages from a cross build: dpkg-shlibdeps needs the "
                 "target's C and C++ runtimes installed as packages of the target architecture")
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorlight)
set(CPACK_PACKAGE_CONTACT "qorlight developers <qorlight@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "libqorlight${PROJECT_VERSION_MAJOR}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "${PROJECT_DESCRIPTION}: the shared library")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqorlight-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "${PROJECT_DESCRIPTION}: headers, CMake package and pkg-config file")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
# The platform's libzelog.so belongs to no Debian package, so with it the runtime package names no
# dependency for it; with the stand-in it depends on the stand-in's package.
if(NOT QORLIGHT_SYSTEM_ZELOG)
  list(APPEND CPACK_COMPONENTS_ALL zelog_standin)
  set(CPACK_DEBIAN_ZELOG_STANDIN_PACKAGE_NAME libzelog-standin)
  set(CPACK_DEBIAN_ZELOG_STANDIN_PACKAGE_SECTION libs)
  set(CPACK_COMPONENT_ZELOG_STANDIN_DESCRIPTION
      "Stand-in for the platform log service libzelog.so, for machines without the platform")
  set(CPACK_COMPONENT_RUNTIME_DEPENDS zelog_standin)
endif()

include(CPack)
