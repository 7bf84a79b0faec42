# The LED build mode: which LED class devices the library drives and how it writes them. It is
# chosen here, at configure time, and only here; the library has no run-time setting for it.
#
#   separate LEDs (default)   three LED class devices, QORLIGHT_LED_RED/GREEN/BLUE, each with
#                             brightness, delay_on, delay_off (and trigger with
#                             QORLIGHT_LED_TRIGGERS)
#   multicolor LED            one multicolor LED class device, QORLIGHT_LED_MULTICOLOR, with
#                             multi_intensity in QORLIGHT_LED_MULTICOLOR_INDEX order, brightness,
#                             trigger, delay_on, delay_off
include_guard(GLOBAL)

option(QORLIGHT_LED_TRIGGERS
  "Select each LED's kernel trigger (timer or none) before its writes, for LED drivers that offer delay_on and delay_off only with the timer trigger"
  OFF)
set(QORLIGHT_LED_RED "red" CACHE STRING "Name of the red LED class device under /sys/class/leds")
set(QORLIGHT_LED_GREEN "green" CACHE STRING
  "Name of the green LED class device under /sys/class/leds")
set(QORLIGHT_LED_BLUE "blue" CACHE STRING
  "Name of the blue LED class device under /sys/class/leds")
set(QORLIGHT_LED_MULTICOLOR "" CACHE STRING
  "Name of one multicolor LED class device under /sys/class/leds to drive instead of three LEDs; empty for three separate LEDs")
set(QORLIGHT_LED_MULTICOLOR_INDEX "red green blue" CACHE STRING
  "The multicolor device's multi_index: red, green and blue in the order of its multi_intensity")

# The longest LED class device name the kernel keeps: its name buffer, LED_MAX_NAME_SIZE, is 64
# bytes with the terminating NUL, and a longer name is cut to 63, so it would never match.
set(QORLIGHT_LED_NAME_MAX 63)

# Fails the configuration unless `name`, given as `variable`, can be a directory under
# /sys/class/leds: not empty, no "/", ";" or control character, not "." or "..", at most
# QORLIGHT_LED_NAME_MAX bytes. A ":" (as in "red:status") is fine.
function(qorlight_check_led_name variable name)
  string(LENGTH "${name}" length)
  if(length EQUAL 0)
    message(FATAL_ERROR "${variable} is empty: it must name an LED class device under /sys/class/leds")
  endif()
  if(length GREATER QORLIGHT_LED_NAME_MAX)
    message(FATAL_ERROR "${variable} is ${length} bytes long: an LED class device name has at most ${QORLIGHT_LED_NAME_MAX}")
  endif()
  if(name STREQUAL "." OR name STREQUAL "..")
    message(FATAL_ERROR "${variable} is \"${name}\": it must name an LED class device, not a directory link")
  endif()
  if(name MATCHES "/")
    message(FATAL_ERROR "${variable} (\"${name}\") contains \"/\": it must be one directory name under /sys/class/leds")
  endif()
  if(name MATCHES ";")
    message(FATAL_ERROR "${variable} (\"${name}\") contains \";\", which CMake would take for a list")
  endif()
  # CMake has no regex escape for control bytes, so look at the bytes in hex: 00-1f and 7f.
  string(HEX "${name}" hex)
  string(REGEX MATCHALL ".." bytes "${hex}")
  foreach(byte IN LISTS bytes)
    if(byte MATCHES "^[01][0-9a-f]$" OR byte STREQUAL "7f")
      message(FATAL_ERROR "${variable} contains the control character 0x${byte}")
    endif()
  endforeach()
endfunction()

# Sets `out_shifts` to the bit positions, in a color 0x00RRGGBB, of the colors of `index` (a
# multi_index such as "red green blue"), or fails when `index` is not red, green and blue each
# once.
function(qorlight_intensity_shifts out_shifts index)
  separate_arguments(colors UNIX_COMMAND "${index}")
  list(LENGTH colors count)
  set(shifts "")
  set(seen "")
  foreach(color IN LISTS colors)
    if(color STREQUAL "red")
      list(APPEND shifts 16)
    elseif(color STREQUAL "green")
      list(APPEND shifts 8)
    elseif(color STREQUAL "blue")
      list(APPEND shifts 0)
    else()
      set(shifts "")
      break()
    endif()
    if(color IN_LIST seen)
      set(shifts "")
      break()
    endif()
    list(APPEND seen ${color})
  endforeach()
  list(LENGTH shifts shift_count)
  if(NOT count EQUAL 3 OR NOT shift_count EQUAL 3)
    message(FATAL_ERROR "QORLIGHT_LED_MULTICOLOR_INDEX is \"${index}\": it must be red, green and blue, each once, separated by spaces, in the order the device's multi_index shows them")
  endif()
  string(REPLACE ";" ", " shifts "${shifts}")
  set(${out_shifts} "${shifts}" PARENT_SCOPE)
endfunction()

# `text` as the inside of a C++ string literal.
function(qorlight_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Generates `header`, the LED file table of one build variant that writes the LED class devices
# under `led_root`, and sets `out_writer` to the LED writer source (relative to src/) that goes
# with it. The mode is the configured one; a variant may fix its own with
#   SEPARATE LEDS <red> <green> <blue> TRIGGERS ON|OFF
#   MULTICOLOR <name> INDEX "<multi_index>"
function(qorlight_generate_led_files header out_writer led_root)
  cmake_parse_arguments(PARSE_ARGV 3 mode "SEPARATE" "TRIGGERS;MULTICOLOR;INDEX" "LEDS")
  if(mode_SEPARATE)
    set(mode_MULTICOLOR "")
  elseif(NOT DEFINED mode_MULTICOLOR)
    set(mode_MULTICOLOR "${QORLIGHT_LED_MULTICOLOR}")
  endif()
  if(NOT DEFINED mode_TRIGGERS)
    set(mode_TRIGGERS "${QORLIGHT_LED_TRIGGERS}")
  endif()
  if(NOT DEFINED mode_LEDS)
    set(mode_LEDS "${QORLIGHT_LED_RED}" "${QORLIGHT_LED_GREEN}" "${QORLIGHT_LED_BLUE}")
  endif()
  if(NOT DEFINED mode_INDEX)
    set(mode_INDEX "${QORLIGHT_LED_MULTICOLOR_INDEX}")
  endif()
  qorlight_c_string(QORLIGHT_LED_ROOT "${led_root}")

  if(mode_MULTICOLOR STREQUAL "")
    list(GET mode_LEDS 0 red)
    list(GET mode_LEDS 1 green)
    list(GET mode_LEDS 2 blue)
    foreach(color red green blue)
      string(TOUPPER ${color} upper)
      qorlight_check_led_name(QORLIGHT_LED_${upper} "${${color}}")
      qorlight_c_string(QORLIGHT_LED_${upper}_NAME "${${color}}")
    endforeach()
    if(mode_TRIGGERS)
      set(QORLIGHT_SELECTS_TRIGGER true)
    else()
      set(QORLIGHT_SELECTS_TRIGGER false)
    endif()
    configure_file("${PROJECT_SOURCE_DIR}/src/light/light_obj/separate_led_files.h.in" "${header}"
                   @ONLY)
    set(${out_writer} light/light_obj/separate_leds.cpp PARENT_SCOPE)
  else()
    qorlight_check_led_name(QORLIGHT_LED_MULTICOLOR "${mode_MULTICOLOR}")
    qorlight_c_string(QORLIGHT_LED_MULTICOLOR_NAME "${mode_MULTICOLOR}")
    qorlight_intensity_shifts(QORLIGHT_INTENSITY_SHIFTS "${mode_INDEX}")
    string(REGEX REPLACE "[ \t]+" " " QORLIGHT_LED_MULTICOLOR_INDEX_TEXT "${mode_INDEX}")
    string(STRIP "${QORLIGHT_LED_MULTICOLOR_INDEX_TEXT}" QORLIGHT_LED_MULTICOLOR_INDEX_TEXT)
    configure_file("${PROJECT_SOURCE_DIR}/src/light/light_obj/multicolor_led_files.h.in"
                   "${header}" @ONLY)
    set(${out_writer} light/light_obj/multicolor_led.cpp PARENT_SCOPE)
  endif()
endfunction()

# The configured mode, checked once at configure time, so that a wrong setting stops here with a
# message naming it rather than as a broken build or device.
qorlight_intensity_shifts(unused "${QORLIGHT_LED_MULTICOLOR_INDEX}")
if(QORLIGHT_LED_MULTICOLOR STREQUAL "")
  foreach(color RED GREEN BLUE)
    qorlight_check_led_name(QORLIGHT_LED_${color} "${QORLIGHT_LED_${color}}")
  endforeach()
  message(STATUS "qorlight: LEDs: the LED class devices \"${QORLIGHT_LED_RED}\", \"${QORLIGHT_LED_GREEN}\", \"${QORLIGHT_LED_BLUE}\" (QORLIGHT_LED_TRIGGERS ${QORLIGHT_LED_TRIGGERS})")
else()
  qorlight_check_led_name(QORLIGHT_LED_MULTICOLOR "${QORLIGHT_LED_MULTICOLOR}")
  if(QORLIGHT_LED_TRIGGERS)
    message(FATAL_ERROR "QORLIGHT_LED_TRIGGERS is ON with QORLIGHT_LED_MULTICOLOR: the multicolor LED build always selects the device's trigger; leave QORLIGHT_LED_TRIGGERS OFF")
  endif()
  foreach(color RED GREEN BLUE)
    string(TOLOWER ${color} default)
    if(NOT QORLIGHT_LED_${color} STREQUAL default)
      message(FATAL_ERROR "QORLIGHT_LED_${color} is \"${QORLIGHT_LED_${color}}\" with QORLIGHT_LED_MULTICOLOR: a multicolor build drives one device and no separate LEDs; leave QORLIGHT_LED_${color} at \"${default}\"")
    endif()
  endforeach()
  message(STATUS "qorlight: LEDs: the multicolor LED class device \"${QORLIGHT_LED_MULTICOLOR}\" (multi_index ${QORLIGHT_LED_MULTICOLOR_INDEX})")
endif()
