# SPDX-License-Identifier: MIT
# Fails unless the shipped library LIBRARY carries the hardening expected of it, read off the
# library itself with readelf:
#   - full RELRO: a GNU_RELRO segment, and BIND_NOW so that it covers the GOT as well;
#   - a non-executable stack: a GNU_STACK segment without E;
#   - the stack protector: __stack_chk_fail imported;
#   - _FORTIFY_SOURCE when OPTIMISED is true (see below);
#   - only the API exported: the exported-symbols check (EXPECTED lists them) run on it;
#   - control-flow protection, read off the library's own object files (OBJECTS): the property
#     note "x86 feature: IBT, SHSTK" (CET: indirect branch tracking, shadow stack) on x86-64,
#     "AArch64 feature: BTI, PAC" on arm64;
#   - stack-clash protection: -fstack-clash-protection in the compile command of each of those
#     objects, as the build recorded it in COMPILE_COMMANDS (compile_commands.json).
#
# The linker gives the linked library a property note only when every input file has it, and on
# this distribution the C runtime start files it adds lack it: glibc's crti.o and crtn.o, and on
# arm64 gcc's crtbeginS.o and crtendS.o as well. So the library itself carries no note, however
# its own code was built, and only its objects can show the protection. Stack-clash protection
# leaves no note at all; its probes appear only in functions with a large or variable-sized frame.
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

read_elf(header -hW)
string(REGEX MATCH "\n +Machine: +([^\n]*)" machine "${header}")
set(machine "${CMAKE_MATCH_1}")
if(machine MATCHES "X86-64")
  set(control_flow_note "x86 feature: IBT, SHSTK")
elseif(machine STREQUAL "AArch64")
  set(control_flow_note "AArch64 feature: BTI, PAC")
else()
  fail("no control-flow protection known for the machine ${machine}")
endif()
if(OBJECTS STREQUAL "")
  fail("no object files given to check")
endif()
set(objects "")
foreach(object IN LISTS OBJECTS)
  cmake_path(SET object NORMALIZE "${object}")
  list(APPEND objects "${object}")
endforeach()
foreach(object IN LISTS objects)
  execute_process(COMMAND readelf -nW "${object}" OUTPUT_VARIABLE notes RESULT_VARIABLE status
                  ERROR_QUIET)
  if(NOT status EQUAL 0)
    fail("readelf -n failed on ${object}")
  endif()
  if(NOT notes MATCHES "${control_flow_note}")
    fail("${object} has no property \"${control_flow_note}\": built without control-flow"
         " protection")
  endif()
endforeach()

if(NOT EXISTS "${COMPILE_COMMANDS}")
  fail("no ${COMPILE_COMMANDS} to show how the objects were compiled")
endif()
file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(uncompiled ${objects})
foreach(index RANGE ${last})
  string(JSON command GET "${commands}" ${index} command)
  if(NOT command MATCHES " -o ([^ ]+) ")
    continue()
  endif()
  set(object "${CMAKE_MATCH_1}")
  string(JSON directory GET "${commands}" ${index} directory)
  cmake_path(ABSOLUTE_PATH object BASE_DIRECTORY "${directory}" NORMALIZE)
  if(object IN_LIST objects)
    list(REMOVE_ITEM uncompiled "${object}")
    if(NOT command MATCHES " -fstack-clash-protection ")
      fail("${object} was compiled without -fstack-clash-protection: ${command}")
    endif()
  endif()
endforeach()
if(uncompiled)
  string(REPLACE ";" "\n  " shown "${uncompiled}")
  fail("no compile command in ${COMPILE_COMMANDS} for:\n  ${shown}")
endif()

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
message("hardened: full RELRO, non-executable stack, stack protector, stack-clash protection,"
        " control-flow protection (${control_flow_note})${fortified}, only the API exported")
