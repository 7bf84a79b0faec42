# SPDX-License-Identifier: MIT
# Writes OUTPUT, the Debian symbols file of package PACKAGE for the shared library LIBRARY (SONAME
# SONAME): every dynamic symbol LIBRARY defines, read with NM, under its version node QORLIGHT_X.Y
# from the version script, with X.Y as the version of PACKAGE that brought it. dpkg-shlibdeps
# looks each symbol a program uses up by name, so the file lists them all. Fails on a symbol
# without a QORLIGHT_ node.
execute_process(COMMAND "${NM}" -D --defined-only --with-symbol-versions "${LIBRARY}"
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" listing "${listing}")
set(entries)
foreach(line IN LISTS listing)
  if(line STREQUAL "")
    continue()
  endif()
  # The node itself is a symbol too, listed as dpkg-gensymbols lists it: QORLIGHT_X.Y@QORLIGHT_X.Y.
  if(line MATCHES " A (QORLIGHT_[0-9]+\\.[0-9]+)$")
    string(APPEND line "@${CMAKE_MATCH_1}")
  endif()
  if(NOT line MATCHES " ([^ @]+)@+(QORLIGHT_([0-9]+\\.[0-9]+))$")
    message(FATAL_ERROR "${LIBRARY}: no QORLIGHT_X.Y version node: ${line}")
  endif()
  list(APPEND entries " ${CMAKE_MATCH_1}@${CMAKE_MATCH_2} ${CMAKE_MATCH_3}")
endforeach()
list(SORT entries)
list(JOIN entries "\n" entries)
file(WRITE "${OUTPUT}"
     "${SONAME} ${PACKAGE} #MINVER#\n* Build-Depends-Package: ${DEV_PACKAGE}\n${entries}\n")
