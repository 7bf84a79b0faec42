# SPDX-License-Identifier: MIT
# Fails unless the dynamic symbols defined by LIBRARY are exactly those listed in EXPECTED, each in
# a version node of the version script, and the library needs the platform log library by its
# plain name.
execute_process(COMMAND nm -D --defined-only -C --with-symbol-versions "${LIBRARY}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX REPLACE "[^\n]* [A-Za-z] " "" symbols "${symbols}")
string(REPLACE "\n" ";" symbols "${symbols}")
list(FILTER symbols EXCLUDE REGEX "^$|^QORLIGHT_[0-9.]+$")  # the version nodes themselves
set(unversioned "${symbols}")
list(FILTER unversioned EXCLUDE REGEX "@@QORLIGHT_[0-9.]+$")
if(unversioned)
  string(REPLACE ";" "\n  " shown "${unversioned}")
  message(FATAL_ERROR "exported symbols without a QORLIGHT_ version node:\n  ${shown}")
endif()
list(TRANSFORM symbols REPLACE "@@QORLIGHT_[0-9.]+$" "")
list(SORT symbols)
file(STRINGS "${EXPECTED}" expected)
list(SORT expected)
if(NOT symbols STREQUAL expected)
  string(REPLACE ";" "\n  " shown "${symbols}")
  message(FATAL_ERROR "exported symbols differ from ${EXPECTED}:\n  ${shown}")
endif()

execute_process(COMMAND readelf -d "${LIBRARY}" OUTPUT_VARIABLE dynamic)
if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[libzelog\\.so\\]")
  message(FATAL_ERROR "${LIBRARY} does not need libzelog.so")
endif()
