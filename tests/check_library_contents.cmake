# SPDX-License-Identifier: MIT
# Fails unless LIBRARY, a shipped libqorlight.so of the LED mode KIND, FLAGS and MAX_BRIGHTNESS
# (the fields of cmake/QorlightLedMode.cmake), holds what the mode writes and reads and nothing
# that another mode writes or reads: what a build cannot do is absent from its binary. The
# library is looked at as it is shipped, stripped with OBJCOPY; its undefined symbols come from
# NM.
#
#   cmake -DLIBRARY=... -DOBJCOPY=... -DNM=... -DKIND=separate -DFLAGS=triggers
#         -DMAX_BRIGHTNESS=auto -P check_library_contents.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable LIBRARY OBJCOPY NM KIND MAX_BRIGHTNESS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_library_contents: ${variable} is not given")
  endif()
endforeach()
string(REPLACE "," ";" FLAGS "${FLAGS}")

# What a library may hold, a row of three each: what it is, how it is found (a regular expression
# over the stripped library's strings, or "undefined:" and a symbol the library needs), and in
# which modes it is held: "separate", "multicolor", "single" (the mode drives LEDs of that kind,
# as a mode that discovers its LEDs drives any), "triggers" (the mode selects triggers),
# "breathing" (flash mode 2 breathes), "reads" (it reads each LED's maximum), "never" (in no mode
# yet).
set(contents
  "a separate LED's record"     "^operate G_RED_LED error$"         separate
  "a multi_intensity path"      "(^|/)multi_intensity$"             multicolor
  "a multicolor LED's record"   "^operate G_RGB_LED error$"         multicolor
  "a single LED's record"       "^operate G_MONO_LED error$"        single
  "a trigger path"              "(^|/)trigger$"                     triggers
  "the trigger \"timer\""       "^timer$"                           triggers
  "a pattern path"              "(^|/)pattern$"                     breathing
  "the pattern trigger's record" "^pattern trigger not available"   breathing
  "a pattern file's record"     "^write pattern_file error$"        breathing
  "a hw_ or hr_pattern path"   "h[wr]_pattern"                     never
  "a max_brightness path"       "(^|/)max_brightness$"              reads
  "an undefined read"           "undefined:read"                    reads)

set(stripped "${LIBRARY}.contents-check")
execute_process(COMMAND "${OBJCOPY}" --strip-all "${LIBRARY}" "${stripped}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJCOPY} cannot strip ${LIBRARY}")
endif()
execute_process(COMMAND "${NM}" -D --undefined-only "${LIBRARY}" OUTPUT_VARIABLE undefined
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} fails on ${LIBRARY}")
endif()

set(reads FALSE)
if(MAX_BRIGHTNESS STREQUAL "auto")
  set(reads TRUE)
endif()
set(triggers FALSE)
if("triggers" IN_LIST FLAGS)
  set(triggers TRUE)
endif()
set(breathing FALSE)
if("breathing" IN_LIST FLAGS)
  set(breathing TRUE)
endif()
set(never FALSE)
foreach(kind separate multicolor single)
  set(${kind} FALSE)
  if(KIND STREQUAL kind OR "discover" IN_LIST FLAGS)
    set(${kind} TRUE)
  endif()
endforeach()

set(mode "${KIND} LEDs, flags \"${FLAGS}\", max_brightness ${MAX_BRIGHTNESS}")
set(failures "")
list(LENGTH contents count)
math(EXPR last "${count} - 1")
foreach(start RANGE 0 ${last} 3)
  math(EXPR next "${start} + 1")
  math(EXPR after "${start} + 2")
  list(GET contents ${start} what)
  list(GET contents ${next} pattern)
  list(GET contents ${after} held_when)
  if(pattern MATCHES "^undefined:(.*)$")
    set(symbol "${CMAKE_MATCH_1}")
    set(matching "")
    set(found FALSE)
    if(undefined MATCHES "(^|\n) *U ${symbol}(@|\n|$)")
      set(found TRUE)
    endif()
  else()
    # Read with the pattern: the whole of a binary is no list CMake can hold.
    file(STRINGS "${stripped}" matching REGEX "${pattern}")
    set(found FALSE)
    if(matching)
      set(found TRUE)
    endif()
  endif()
  list(JOIN matching ", " shown)
  if(shown)
    set(shown " (${shown})")
  endif()
  if(found AND NOT ${held_when})
    list(APPEND failures "holds ${what}${shown}, which a mode of ${mode} never needs")
  elseif(NOT found AND ${held_when})
    list(APPEND failures "holds no ${what}, which a mode of ${mode} needs")
  endif()
endforeach()
file(REMOVE "${stripped}")
if(failures)
  list(JOIN failures "\n  " shown)
  message(FATAL_ERROR "${LIBRARY}:\n  ${shown}")
endif()
message(STATUS "${LIBRARY} holds what ${mode} writes and reads, and nothing else of the table")
