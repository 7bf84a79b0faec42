# SPDX-License-Identifier: MIT
# Runs PROGRAM of an outside project that builds qorlight as a subproject, through RUNNER (the
# command and its first arguments separated by "|", or empty), then installs that project's build
# BUILD_DIR into STAGE, emptied first, and fails unless the install holds exactly the files of
# EXPECTED: globs relative to STAGE separated by "|", each matching at least one installed file,
# and no installed file or link outside them.
string(REPLACE "|" ";" runner "${RUNNER}")
execute_process(COMMAND ${runner} "${PROGRAM}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/install_stage.cmake")

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
string(REPLACE "|" ";" expected "${EXPECTED}")
set(matched)
foreach(pattern IN LISTS expected)
  file(GLOB files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/${pattern}")
  if(NOT files)
    message(FATAL_ERROR "the install in ${STAGE} holds nothing of ${pattern}; it holds:\n"
                        "  ${installed}")
  endif()
  list(APPEND matched ${files})
endforeach()
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${matched})
if(unexpected)
  string(REPLACE ";" "\n  " unexpected "${unexpected}")
  message(FATAL_ERROR "the install in ${STAGE} holds files outside ${EXPECTED}:\n  ${unexpected}")
endif()
list(LENGTH installed count)
message(STATUS "${STAGE}: the expected ${count} files and links, of ${EXPECTED}")
