# SPDX-License-Identifier: MIT
# GoogleTest and GoogleMock for the tests: the installed package when it fits the target, as on
# the build machine; otherwise, when cross-building, built for the target from the sources Debian
# ships in /usr/src/googletest (package googletest).
# Included by every directory with tests: the installed package's targets are visible only in the
# directory that found them, while targets built from the sources are global and made once.
find_package(GTest QUIET)
if(NOT GTest_FOUND AND NOT TARGET GTest::gtest)
  set(QORLIGHT_GOOGLETEST_SOURCE /usr/src/googletest
      CACHE PATH "GoogleTest sources to build for the target")
  if(NOT EXISTS "${QORLIGHT_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest was not found for the target and there are no sources in "
                        "${QORLIGHT_GOOGLETEST_SOURCE} (Debian package googletest)")
  endif()
  message(STATUS "qorlight: building GoogleTest for the target from ${QORLIGHT_GOOGLETEST_SOURCE}")
  set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is built for the tests only, not installed" FORCE)
  add_subdirectory("${QORLIGHT_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest"
                   EXCLUDE_FROM_ALL)
endif()
