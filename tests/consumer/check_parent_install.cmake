# SPDX-License-Identifier: MIT
# Runs PROGRAM of an outside project that builds qorlight as a subproject, through RUNNER (a list:
# the command and its first arguments, or empty), then installs that project's build BUILD_DIR
# into PREFIX, emptied first, and fails unless the install holds exactly the files of EXPECTED:
# globs relative to PREFIX separated by "|", each matching at least one installed file, and no
# installed file or link outside them.
execute_process(COMMAND ${RUNNER} "${PROGRAM}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} into ${PREFIX} failed")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
string(REPLACE "|" ";" expected "${EXPECTED}")
set(matched)
foreach(pattern IN LISTS expected)
  file(GLOB files LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/${pattern}")
  if(NOT files)
    message(FATAL_ERROR "the install in ${PREFIX} holds nothing of ${pattern}; it holds:\n"
                        "  ${installed}")
  endif()
  list(APPEND matched ${files})
endforeach()
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${matched})
if(unexpected)
  string(REPLACE ";" "\n  " unexpected "${unexpected}")
  message(FATAL_ERROR "the install in ${PREFIX} holds files outside ${EXPECTED}:\n  ${unexpected}")
endif()
list(LENGTH installed count)
message(STATUS "${PREFIX}: the expected ${count} files and links, of ${EXPECTED}")
