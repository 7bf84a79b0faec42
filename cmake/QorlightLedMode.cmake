# SPDX-License-Identifier: MIT
# The LED modes: which LED class devices the library drives and how it writes them.
#
#   separate LEDs (default)   three LED class devices, QORLIGHT_LED_RED/GREEN/BLUE, each with
#                             brightness, delay_on, delay_off (and trigger with
#                             QORLIGHT_LED_TRIGGERS)
#   multicolor LED            one multicolor LED class device, QORLIGHT_LED_MULTICOLOR, with
#                             multi_intensity in QORLIGHT_LED_MULTICOLOR_INDEX order, brightness,
#                             trigger, delay_on, delay_off
#   discovered LEDs           QORLIGHT_LED_DISCOVER: whichever RGB indicator the library finds
#                             under /sys/class/leds at its first call that writes, three separate
#                             LEDs written trigger-aware or one multicolor LED, for one build that
#                             serves boards of either kind (src/light/led/led_discovery.h)
#
# In either, QORLIGHT_LED_MAX_BRIGHTNESS says what each LED's max_brightness is: "auto" reads it
# from the LED's max_brightness file at run time, a number fixes it for every LED of the build.
# Empty (the default) is 255 for the stock LEDs red, green and blue written as they are, and auto
# for every other mode.
#
# The build's own mode (the shipped library and the simulator) comes from the cache settings
# below; it is chosen here, at configure time, and only here: the library has no run-time setting
# for it. The table of modes at the end lists the modes that every build tests beside its own:
# each row is one call of qorlight_led_mode(), and everything that covers the modes (the library
# objects of src/, the tests, the benchmark, the fuzzer, the CI stages and the kernel VM test)
# takes them from there.
include_guard(GLOBAL)

option(QORLIGHT_LED_DISCOVER
  "Find the RGB indicator under /sys/class/leds at run time instead of naming its LED class devices here"
  OFF)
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
set(QORLIGHT_LED_MAX_BRIGHTNESS "" CACHE STRING
  "Each LED's max_brightness: auto (read at run time), a number from 1 to 2147483647, or empty for 255 with the stock red, green and blue LEDs and auto otherwise")

# Every cache setting of the mode, with its default (for the -D settings of a mode below).
set(QORLIGHT_LED_SETTINGS
  "QORLIGHT_LED_DISCOVER=OFF" "QORLIGHT_LED_TRIGGERS=OFF" "QORLIGHT_LED_RED=red" "QORLIGHT_LED_GREEN=green"
  "QORLIGHT_LED_BLUE=blue" "QORLIGHT_LED_MULTICOLOR=" "QORLIGHT_LED_MULTICOLOR_INDEX=red green blue"
  "QORLIGHT_LED_MAX_BRIGHTNESS=")

# The largest max_brightness a build may fix: the kernel keeps it in an unsigned int, the library
# in a signed 32-bit value.
set(QORLIGHT_LED_MAX_BRIGHTNESS_LIMIT 2147483647)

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

# Sets `out_colors` to the colors of `index` (a multi_index such as "red green blue") as a list,
# or fails, naming `variable`, when `index` is not red, green and blue each once.
function(qorlight_check_multi_index out_colors variable index)
  separate_arguments(colors UNIX_COMMAND "${index}")
  set(valid TRUE)
  list(LENGTH colors count)
  if(NOT count EQUAL 3)
    set(valid FALSE)
  endif()
  foreach(color red green blue)
    if(NOT color IN_LIST colors)
      set(valid FALSE)
    endif()
  endforeach()
  if(NOT valid)
    message(FATAL_ERROR "${variable} is \"${index}\": it must be red, green and blue, each once, separated by spaces, in the order the device's multi_index shows them")
  endif()
  set(${out_colors} "${colors}" PARENT_SCOPE)
endfunction()

# Sets `out` to the max_brightness that `value`, given as `variable`, asks for: "auto", or the
# number; `stock` (TRUE for the stock LEDs red, green and blue written as they are) decides what
# empty means. Fails on anything else.
function(qorlight_check_max_brightness out variable value stock)
  if(value STREQUAL "")
    if(stock)
      set(value 255)
    else()
      set(value auto)
    endif()
  endif()
  if(NOT value STREQUAL "auto")
    string(LENGTH "${value}" length)
    if(NOT value MATCHES "^[1-9][0-9]*$" OR length GREATER 10
       OR value GREATER QORLIGHT_LED_MAX_BRIGHTNESS_LIMIT)
      message(FATAL_ERROR "${variable} is \"${value}\": it must be auto (read each LED's max_brightness at run time), an integer from 1 to ${QORLIGHT_LED_MAX_BRIGHTNESS_LIMIT}, or empty (255 for the stock LEDs red, green and blue, else auto)")
    endif()
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# `text` as the inside of a C++ string literal.
function(qorlight_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Records the LED mode `NAME`, after checking it:
#   qorlight_led_mode(NAME <name> SEPARATE LEDS <red> <green> <blue> TRIGGERS ON|OFF
#                     [MAX_BRIGHTNESS auto|<number>])
#   qorlight_led_mode(NAME <name> MULTICOLOR <device> INDEX "<multi_index>"
#                     [MAX_BRIGHTNESS auto|<number>])
# ROW adds it to the table of modes; TITLE gives the name a person reads ("named, trigger-aware";
# the name by default); SETTINGS says that its parts are the cache settings above, which an error
# then names. DISCOVER makes it a mode that finds its LEDs at run time: its LEDs are then those
# that the tests' LED trees hold and that discovery must find there, written trigger-aware when
# separate, with every maximum read (auto). A recorded mode has
#   QORLIGHT_LED_MODE_<name>_WRITER   separate, triggers or multicolor: how its LEDs are written
#   QORLIGHT_LED_MODE_<name>_DISCOVER TRUE when it finds its LEDs at run time, else FALSE
#   QORLIGHT_LED_MODE_<name>_LEDS     the red, green and blue devices (a multicolor one thrice)
#   QORLIGHT_LED_MODE_<name>_INDEX    the colors in multi_intensity order (red green blue for
#                                     separate LEDs)
#   QORLIGHT_LED_MODE_<name>_MAX_BRIGHTNESS  auto or the number (see QORLIGHT_LED_MAX_BRIGHTNESS)
#   QORLIGHT_LED_MODE_<name>_OPTIONS  the -D settings that make it a build's own mode
#   QORLIGHT_LED_MODE_<name>_TITLE
# as global properties; the rows' names are the global property QORLIGHT_LED_MODES.
function(qorlight_led_mode)
  cmake_parse_arguments(PARSE_ARGV 0 mode "ROW;SETTINGS;SEPARATE;DISCOVER"
                        "NAME;TITLE;TRIGGERS;MULTICOLOR;INDEX;MAX_BRIGHTNESS" "LEDS")
  if(NOT mode_NAME MATCHES "^[a-z][a-z0-9_]*$")
    message(FATAL_ERROR "qorlight_led_mode: NAME \"${mode_NAME}\" must be lower case letters, digits and \"_\"")
  endif()
  if(NOT mode_TITLE)
    set(mode_TITLE "${mode_NAME}")
  endif()
  if(mode_SETTINGS)
    set(red_variable QORLIGHT_LED_RED)
    set(green_variable QORLIGHT_LED_GREEN)
    set(blue_variable QORLIGHT_LED_BLUE)
    set(multicolor_variable QORLIGHT_LED_MULTICOLOR)
    set(index_variable QORLIGHT_LED_MULTICOLOR_INDEX)
    set(max_brightness_variable QORLIGHT_LED_MAX_BRIGHTNESS)
  else()
    foreach(part red green blue multicolor index max_brightness)
      set(${part}_variable "the ${part} of LED mode ${mode_NAME}")
    endforeach()
  endif()

  if(mode_DISCOVER)
    if(DEFINED mode_MAX_BRIGHTNESS AND NOT mode_MAX_BRIGHTNESS STREQUAL "auto")
      message(FATAL_ERROR "qorlight_led_mode(${mode_NAME}): a DISCOVER mode reads every maximum")
    endif()
    if(mode_SEPARATE AND NOT mode_TRIGGERS)
      message(FATAL_ERROR "qorlight_led_mode(${mode_NAME}): a DISCOVER mode writes separate LEDs trigger-aware (TRIGGERS ON)")
    endif()
    set(mode_MAX_BRIGHTNESS auto)
  endif()
  if(mode_SEPARATE)
    list(LENGTH mode_LEDS count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "qorlight_led_mode(${mode_NAME}): SEPARATE takes LEDS red green blue")
    endif()
    list(GET mode_LEDS 0 red)
    list(GET mode_LEDS 1 green)
    list(GET mode_LEDS 2 blue)
    foreach(color red green blue)
      qorlight_check_led_name("${${color}_variable}" "${${color}}")
    endforeach()
    foreach(pair "red;green" "red;blue" "green;blue")
      list(GET pair 0 first)
      list(GET pair 1 second)
      if("${${first}}" STREQUAL "${${second}}")
        message(FATAL_ERROR "${${second}_variable} is \"${${second}}\", the same as ${${first}_variable}: each color needs an LED class device of its own")
      endif()
    endforeach()
    set(stock FALSE)
    if(mode_LEDS STREQUAL "red;green;blue" AND NOT mode_TRIGGERS)
      set(stock TRUE)
    endif()
    if(mode_TRIGGERS)
      set(writer triggers)
    else()
      set(writer separate)
    endif()
    set(index red green blue)
    set(setting_QORLIGHT_LED_RED "${red}")
    set(setting_QORLIGHT_LED_GREEN "${green}")
    set(setting_QORLIGHT_LED_BLUE "${blue}")
    if(mode_TRIGGERS)
      set(setting_QORLIGHT_LED_TRIGGERS ON)
    endif()
  else()
    qorlight_check_led_name("${multicolor_variable}" "${mode_MULTICOLOR}")
    qorlight_check_multi_index(index "${index_variable}" "${mode_INDEX}")
    set(writer multicolor)
    set(stock FALSE)
    set(mode_LEDS "${mode_MULTICOLOR}" "${mode_MULTICOLOR}" "${mode_MULTICOLOR}")
    set(setting_QORLIGHT_LED_MULTICOLOR "${mode_MULTICOLOR}")
    list(JOIN index " " setting_QORLIGHT_LED_MULTICOLOR_INDEX)
  endif()
  qorlight_check_max_brightness(max_brightness "${max_brightness_variable}"
                                "${mode_MAX_BRIGHTNESS}" ${stock})
  if(DEFINED mode_MAX_BRIGHTNESS)
    set(setting_QORLIGHT_LED_MAX_BRIGHTNESS "${mode_MAX_BRIGHTNESS}")
  endif()
  if(mode_DISCOVER)
    # The build names no LED: its settings are the defaults but this one.
    foreach(setting IN LISTS QORLIGHT_LED_SETTINGS)
      string(REGEX REPLACE "=.*" "" setting "${setting}")
      unset(setting_${setting})
    endforeach()
    set(setting_QORLIGHT_LED_DISCOVER ON)
    set(discover TRUE)
  else()
    set(discover FALSE)
  endif()
  # Every setting is given, its default where the mode has none, so that a build directory
  # configured before in another mode keeps nothing of it.
  set(options "")
  foreach(default IN LISTS QORLIGHT_LED_SETTINGS)
    string(REGEX REPLACE "=.*" "" setting "${default}")
    if(DEFINED setting_${setting})
      list(APPEND options "-D${setting}=${setting_${setting}}")
    else()
      list(APPEND options "-D${default}")
    endif()
  endforeach()

  foreach(field WRITER DISCOVER LEDS INDEX MAX_BRIGHTNESS OPTIONS TITLE)
    string(TOLOWER ${field} variable)
    if(field STREQUAL "LEDS" OR field STREQUAL "TITLE")
      set(variable mode_${field})
    endif()
    set_property(GLOBAL PROPERTY QORLIGHT_LED_MODE_${mode_NAME}_${field} "${${variable}}")
  endforeach()
  if(mode_ROW)
    set_property(GLOBAL APPEND PROPERTY QORLIGHT_LED_MODES ${mode_NAME})
  endif()
endfunction()

# Sets `out` to the field `field` (WRITER, DISCOVER, LEDS, INDEX, OPTIONS, TITLE) of the recorded
# mode.
function(qorlight_led_mode_field out mode field)
  get_property(value GLOBAL PROPERTY QORLIGHT_LED_MODE_${mode}_${field})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Generates `header`, the LED file table of the recorded mode `mode` for LED class devices under
# `led_root`, and sets `out_writer` to the sources of the LED writer that goes with it (relative to
# src/).
function(qorlight_generate_led_files header out_writer led_root mode)
  qorlight_led_mode_field(writer ${mode} WRITER)
  qorlight_led_mode_field(discover ${mode} DISCOVER)
  qorlight_led_mode_field(leds ${mode} LEDS)
  qorlight_led_mode_field(index ${mode} INDEX)
  qorlight_led_mode_field(max_brightness ${mode} MAX_BRIGHTNESS)
  qorlight_max_brightness_value(QORLIGHT_LED_MAX_BRIGHTNESS_VALUE "${max_brightness}")
  qorlight_c_string(QORLIGHT_LED_ROOT "${led_root}")
  if(discover)
    configure_file("${PROJECT_SOURCE_DIR}/src/light/led/discovered_led_files.h.in" "${header}"
                   @ONLY)
    set(${out_writer} light/led/discovered_leds.cpp light/led/led_discovery.cpp
        light/led/separate_leds.cpp light/led/multicolor_led.cpp PARENT_SCOPE)
  elseif(writer STREQUAL "multicolor")
    list(GET leds 0 device)
    qorlight_c_string(QORLIGHT_LED_MULTICOLOR_NAME "${device}")
    set(shift_of_red 16)
    set(shift_of_green 8)
    set(shift_of_blue 0)
    set(shifts "")
    foreach(color IN LISTS index)
      list(APPEND shifts ${shift_of_${color}})
    endforeach()
    list(JOIN shifts ", " QORLIGHT_INTENSITY_SHIFTS)
    list(JOIN index " " QORLIGHT_LED_MULTICOLOR_INDEX_TEXT)
    configure_file("${PROJECT_SOURCE_DIR}/src/light/led/multicolor_led_files.h.in" "${header}"
                   @ONLY)
    set(${out_writer} light/led/fixed_multicolor_led.cpp light/led/multicolor_led.cpp PARENT_SCOPE)
  else()
    foreach(color RED GREEN BLUE)
      list(POP_FRONT leds name)
      qorlight_c_string(QORLIGHT_LED_${color}_NAME "${name}")
    endforeach()
    if(writer STREQUAL "triggers")
      set(QORLIGHT_SELECTS_TRIGGER true)
    else()
      set(QORLIGHT_SELECTS_TRIGGER false)
    endif()
    configure_file("${PROJECT_SOURCE_DIR}/src/light/led/separate_led_files.h.in" "${header}"
                   @ONLY)
    set(${out_writer} light/led/fixed_separate_leds.cpp light/led/separate_leds.cpp PARENT_SCOPE)
  endif()
endfunction()

# Sets `out` to a max_brightness field as C++ has it: the number, or 0 for auto.
function(qorlight_max_brightness_value out max_brightness)
  if(max_brightness STREQUAL "auto")
    set(${out} 0 PARENT_SCOPE)
  else()
    set(${out} ${max_brightness} PARENT_SCOPE)
  endif()
endfunction()

# Sets `out` to the recorded mode `mode` as the initializer of a C++ `testing::LedMode`
# (devtools/led_tree/led_modes.h).
function(qorlight_led_mode_initializer out mode)
  qorlight_led_mode_field(writer ${mode} WRITER)
  qorlight_led_mode_field(leds ${mode} LEDS)
  qorlight_led_mode_field(index ${mode} INDEX)
  qorlight_led_mode_field(title ${mode} TITLE)
  qorlight_led_mode_field(discover ${mode} DISCOVER)
  qorlight_led_mode_field(max_brightness ${mode} MAX_BRIGHTNESS)
  qorlight_max_brightness_value(max_brightness "${max_brightness}")
  if(discover)
    set(discovers true)
  else()
    set(discovers false)
  endif()
  set(column_of_separate kSeparate)
  set(column_of_triggers kTriggers)
  set(column_of_multicolor kMulticolor)
  set(quoted "")
  foreach(led IN LISTS leds)
    qorlight_c_string(led "${led}")
    list(APPEND quoted "\"${led}\"")
  endforeach()
  list(JOIN quoted ", " leds_text)
  list(JOIN index "\", \"" index_text)
  qorlight_c_string(title "${title}")
  set(${out} "{\"${mode}\", \"${title}\", ${column_of_${writer}}, {${leds_text}}, {\"${index_text}\"}, ${max_brightness}, ${discovers}}"
      PARENT_SCOPE)
endfunction()

# The build's own mode, derived once from the settings, as the mode "configured". A wrong setting
# stops here with a message naming it, rather than as a broken build or device.
#
# A build that discovers its LEDs names none: each setting that would name or fix them is refused,
# as it would be ignored. Its recorded LEDs are those of the table's row "discover", the LEDs that
# the tests' and the simulator's trees give it to find.
set(hint "configure this build directory again with --fresh, or give each LED mode a build directory of its own")
if(QORLIGHT_LED_DISCOVER)
  foreach(default IN LISTS QORLIGHT_LED_SETTINGS)
    string(REGEX REPLACE "=.*" "" setting "${default}")
    string(REGEX REPLACE "^[^=]*=" "" value "${default}")
    if(setting STREQUAL "QORLIGHT_LED_DISCOVER" OR "${${setting}}" STREQUAL value
       OR (setting STREQUAL "QORLIGHT_LED_MAX_BRIGHTNESS" AND "${${setting}}" STREQUAL "auto")
       OR (setting STREQUAL "QORLIGHT_LED_TRIGGERS" AND NOT QORLIGHT_LED_TRIGGERS))
      continue()
    endif()
    message(FATAL_ERROR "${setting} is \"${${setting}}\" with QORLIGHT_LED_DISCOVER: a build that discovers its LEDs names none and reads every maximum, and drives separate LEDs trigger-aware; leave ${setting} at its default, or leave QORLIGHT_LED_DISCOVER OFF for a build of fixed LEDs (if it is left from an earlier configure: ${hint})")
  endforeach()
  qorlight_led_mode(NAME configured TITLE discover SETTINGS DISCOVER
    SEPARATE LEDS red:status green:status blue:status TRIGGERS ON)
  set(QORLIGHT_LED_MODE_DESCRIPTION "the RGB indicator found under /sys/class/leds at the first call that writes (QORLIGHT_LED_DISCOVER ON)")
elseif(QORLIGHT_LED_MULTICOLOR STREQUAL "")
  if(QORLIGHT_LED_RED STREQUAL "red" AND QORLIGHT_LED_GREEN STREQUAL "green"
     AND QORLIGHT_LED_BLUE STREQUAL "blue")
    set(title default)
  else()
    set(title named)
  endif()
  if(QORLIGHT_LED_TRIGGERS)
    string(APPEND title ", trigger-aware")
  endif()
  qorlight_check_multi_index(unused QORLIGHT_LED_MULTICOLOR_INDEX "${QORLIGHT_LED_MULTICOLOR_INDEX}")
  qorlight_led_mode(NAME configured TITLE "${title}" SETTINGS SEPARATE
    LEDS "${QORLIGHT_LED_RED}" "${QORLIGHT_LED_GREEN}" "${QORLIGHT_LED_BLUE}"
    TRIGGERS ${QORLIGHT_LED_TRIGGERS} MAX_BRIGHTNESS "${QORLIGHT_LED_MAX_BRIGHTNESS}")
  set(QORLIGHT_LED_MODE_DESCRIPTION "the LED class devices \"${QORLIGHT_LED_RED}\", \"${QORLIGHT_LED_GREEN}\", \"${QORLIGHT_LED_BLUE}\" (QORLIGHT_LED_TRIGGERS ${QORLIGHT_LED_TRIGGERS})")
else()
  # A setting of separate LEDs that differs from its default here is most often one kept from an
  # earlier configure of this build directory in another mode.
  if(QORLIGHT_LED_TRIGGERS)
    message(FATAL_ERROR "QORLIGHT_LED_TRIGGERS is ON with QORLIGHT_LED_MULTICOLOR: the multicolor LED build always selects the device's trigger; leave QORLIGHT_LED_TRIGGERS OFF (if it is left from an earlier configure: ${hint})")
  endif()
  foreach(color RED GREEN BLUE)
    string(TOLOWER ${color} default)
    if(NOT QORLIGHT_LED_${color} STREQUAL default)
      message(FATAL_ERROR "QORLIGHT_LED_${color} is \"${QORLIGHT_LED_${color}}\" with QORLIGHT_LED_MULTICOLOR: a multicolor build drives one device and no separate LEDs; leave QORLIGHT_LED_${color} at \"${default}\" (if it is left from an earlier configure: ${hint})")
    endif()
  endforeach()
  qorlight_led_mode(NAME configured TITLE multicolor SETTINGS
    MULTICOLOR "${QORLIGHT_LED_MULTICOLOR}" INDEX "${QORLIGHT_LED_MULTICOLOR_INDEX}"
    MAX_BRIGHTNESS "${QORLIGHT_LED_MAX_BRIGHTNESS}")
  set(QORLIGHT_LED_MODE_DESCRIPTION "the multicolor LED class device \"${QORLIGHT_LED_MULTICOLOR}\" (multi_index ${QORLIGHT_LED_MULTICOLOR_INDEX})")
endif()
qorlight_led_mode_field(max_brightness configured MAX_BRIGHTNESS)
if(max_brightness STREQUAL "auto")
  string(APPEND QORLIGHT_LED_MODE_DESCRIPTION ", max_brightness read from each LED")
else()
  string(APPEND QORLIGHT_LED_MODE_DESCRIPTION ", max_brightness ${max_brightness}")
endif()
message(STATUS "qorlight: LEDs: ${QORLIGHT_LED_MODE_DESCRIPTION}")
# A build directory keeps its cache: say so when the mode differs from its last configure, so that
# a setting left from an earlier mode is seen.
if(DEFINED CACHE{QORLIGHT_LED_MODE_LAST} AND NOT QORLIGHT_LED_MODE_LAST STREQUAL QORLIGHT_LED_MODE_DESCRIPTION)
  message(STATUS "qorlight: the LED mode changed from ${QORLIGHT_LED_MODE_LAST}; settings not given again keep the values of earlier configures (configure with --fresh to start from the defaults)")
endif()
set(QORLIGHT_LED_MODE_LAST "${QORLIGHT_LED_MODE_DESCRIPTION}" CACHE INTERNAL "")

# The table of LED modes that every build tests. A row's name names its objects target
# (qorlight_objects_<name>), its programs and its corpus (fuzz/corpus/<name>). The named and
# multicolor rows use the names of a typical device tree, and the multicolor row's index is not
# in color order, so that the order of the intensities is really tested.
qorlight_led_mode(ROW NAME default SEPARATE LEDS red green blue TRIGGERS OFF)
qorlight_led_mode(ROW NAME triggers TITLE "default, trigger-aware"
                  SEPARATE LEDS red green blue TRIGGERS ON)
qorlight_led_mode(ROW NAME named SEPARATE LEDS red:status green:status blue:status TRIGGERS OFF)
qorlight_led_mode(ROW NAME named_triggers TITLE "named, trigger-aware"
                  SEPARATE LEDS red:status green:status blue:status TRIGGERS ON)
qorlight_led_mode(ROW NAME multicolor MULTICOLOR rgb:status INDEX "green blue red")
# The build that discovers its LEDs, once with each kind of indicator to find: both rows are the
# same build (-DQORLIGHT_LED_DISCOVER=ON) tested on different trees. The multicolor LED's index is
# that of a Qualcomm LPG device tree.
qorlight_led_mode(ROW NAME discover TITLE "discover, finding named separate LEDs" DISCOVER
                  SEPARATE LEDS red:status green:status blue:status TRIGGERS ON)
qorlight_led_mode(ROW NAME discover_multicolor TITLE "discover, finding a multicolor LED" DISCOVER
                  MULTICOLOR rgb:status INDEX "blue green red")
get_property(QORLIGHT_LED_MODES GLOBAL PROPERTY QORLIGHT_LED_MODES)

# Writes the table to `file` for the scripts (the CI stages, the kernel VM runner): a line per
# mode, its fields separated by tabs: the name, the title, the writer (separate, triggers or
# multicolor; discover for a mode that finds its LEDs), then each -D setting that makes it a
# build's own mode.
function(qorlight_write_led_modes file)
  set(text "")
  foreach(mode IN LISTS QORLIGHT_LED_MODES)
    qorlight_led_mode_field(title ${mode} TITLE)
    qorlight_led_mode_field(writer ${mode} WRITER)
    qorlight_led_mode_field(discover ${mode} DISCOVER)
    if(discover)
      set(writer discover)
    endif()
    qorlight_led_mode_field(options ${mode} OPTIONS)
    list(JOIN options "\t" options)
    string(APPEND text "${mode}\t${title}\t${writer}\t${options}\n")
  endforeach()
  file(WRITE "${file}" "${text}")
endfunction()
