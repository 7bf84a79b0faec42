# SPDX-License-Identifier: MIT
# Fails unless the dynamic symbols defined by the log stand-in LIBRARY are exactly the functions
# declared in HEADERS (its C interface and its test controls): a C++ symbol, such as a standard
# library template instance, must not become part of its binary interface. A declaration is a
# line that starts with the return type and names the function before its "(".
cmake_policy(VERSION 3.22)

execute_process(COMMAND nm -D --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" exported "${listing}")
list(TRANSFORM exported STRIP)
list(SORT exported)

set(declared "")
foreach(header IN LISTS HEADERS)
  file(READ "${header}" text)
  string(REGEX MATCHALL "\n[a-z0-9_]+ ([A-Za-z0-9_]+)\\(" declarations "${text}")
  list(TRANSFORM declarations REPLACE "^\n[a-z0-9_]+ ([A-Za-z0-9_]+)\\($" "\\1")
  list(APPEND declared ${declarations})
endforeach()
list(SORT declared)

if(NOT exported STREQUAL declared)
  string(REPLACE ";" "\n  " shown_exported "${exported}")
  string(REPLACE ";" "\n  " shown_declared "${declared}")
  message(FATAL_ERROR "${LIBRARY} exports:\n  ${shown_exported}\nits headers declare:\n  "
                      "${shown_declared}")
endif()
list(LENGTH exported count)
message("${LIBRARY}: exports exactly the ${count} functions its headers declare")
