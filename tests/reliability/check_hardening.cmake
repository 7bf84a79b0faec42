# Fails unless the shipped library LIBRARY carries the hardening expected of it, read off the
# library itself with readelf:
#   - full RELRO: a GNU_RELRO segment, and BIND_NOW so that it covers the GOT as well;
#   - a non-executable stack: a GNU_STACK segment without E;
#   - the stack protector: __stack_chk_fail imported;
#   - _FORTIFY_SOURCE when OPTIMISED is true (see below);
#   - only the API exported: the exported-symbols check (EXPECTED lists them) run on it.
#
# _FORTIFY_SOURCE shows as an imported *_chk function only where a fortified call cannot be
# proven safe at compile time. The library's fortifiable calls are open() with a mode, write()
# (glibc has no checked variant) and memcpy() of a fixed-size record, none of which leaves a
# run-time check, so no *_chk import is expected. What does show is that glibc's fortify wrappers
# were compiled in: its headers bits/fcntl2.h and bits/string_fortified.h, which glibc includes
# only under _FORTIFY_SOURCE, appear in the debug line table. A build without debug information
# cannot show this, and the check then reports itself skipped. The level (2 rather than 1) leaves
# no trace in the binary.

cmake_policy(VERSION 3.22)

function(fail message)
  message(FATAL_ERROR "${LIBRARY}: ${message}")
endfunction()

function(read_elf result)
  execute_process(COMMAND readelf ${ARGN} "${LIBRARY}"
                  OUTPUT_VARIABLE output RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    fail("readelf ${ARGN} failed")
  endif()
  set(${result} "${output}" PARENT_SCOPE)
endfunction()

read_elf(segments -lW)
read_elf(dynamic -dW)
read_elf(symbols --dyn-syms -W)

if(NOT segments MATCHES "\n +GNU_RELRO ")
  fail("no GNU_RELRO segment: the relocated data stays writable")
endif()
if(NOT dynamic MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" AND NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]*NOW")
  fail("no BIND_NOW: RELRO is partial, the GOT stays writable")
endif()

string(REGEX MATCH "\n +GNU_STACK [^\n]*" stack "${segments}")
if(stack STREQUAL "")
  fail("no GNU_STACK segment: the loader would make the stack executable")
endif()
string(REGEX MATCH " ([RWE ]+) +0x[0-9a-f]+$" flags "${stack}")
if(CMAKE_MATCH_1 MATCHES "E")
  fail("executable stack:${stack}")
endif()

if(NOT symbols MATCHES " UND __stack_chk_fail[@ \n]")
  fail("__stack_chk_fail is not imported: no function is guarded by the stack protector")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../check_exports.cmake)

# Last, because a skip makes CTest ignore the outcome of the whole test.
set(fortified "")
if(OPTIMISED)
  set(fortified ", fortified")
  if(NOT symbols MATCHES " UND __[a-z0-9_]+_chk[@ \n]")
    read_elf(lines --debug-dump=line)
    if(lines STREQUAL "")
      message("SKIPPED: no debug information to show whether _FORTIFY_SOURCE was in effect")
      set(fortified "")
    elseif(NOT lines MATCHES "fcntl2\\.h" OR NOT lines MATCHES "string_fortified\\.h")
      fail("built without _FORTIFY_SOURCE: glibc's fortify wrappers are not in its line table")
    endif()
  endif()
endif()
message("hardened: full RELRO, non-executable stack, stack protector${fortified}, only the API"
        " exported")
