# SPDX-License-Identifier: MIT
# The LED modes: which LED class devices the library drives and how it writes them, in the words
# that src/light/led/led_kind.h gives C++. A mode's kind is what its LEDs are:
#   separate     three LED class devices, QORLIGHT_LED_RED/GREEN/BLUE, each with brightness,
#                delay_on, delay_off
#   multicolor   one multicolor LED class device, QORLIGHT_LED_MULTICOLOR, with multi_intensity in
#                QORLIGHT_LED_MULTICOLOR_INDEX order, brightness, trigger, delay_on, delay_off
#   single       one LED class device of one color, QORLIGHT_LED_SINGLE (a phone's white status
#                LED), with brightness, trigger, delay_on, delay_off: a color shows at the level of
#                its brightest byte
# and its flags are the choices beside it:
#   triggers     each LED it lights gets its kernel trigger too: separate LEDs with
#                QORLIGHT_LED_TRIGGERS, a multicolor or single LED always
#   discover     QORLIGHT_LED_DISCOVER: whichever indicator the library finds under
#                /sys/class/leds at its first call that writes, three separate LEDs or a single
#                one written trigger-aware, or one multicolor LED, for one build that serves boards
#                of every kind (src/light/led/led_discovery.h)
#   breathing    QORLIGHT_LED_BREATHING: flash mode 2 fades in and out with the kernel's pattern
#                trigger instead of blinking as mode 1 does; only beside triggers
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
option(QORLIGHT_LED_BREATHING
  "Fade flash mode 2 in and out with the kernel's pattern trigger (ledtrig-pattern) instead of blinking it as mode 1; for the builds that select triggers (QORLIGHT_LED_TRIGGERS, QORLIGHT_LED_MULTICOLOR, QORLIGHT_LED_SINGLE, QORLIGHT_LED_DISCOVER)"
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
set(QORLIGHT_LED_SINGLE "" CACHE STRING
  "Name of one LED class device of one color under /sys/class/leds (a white status LED) to drive instead of three LEDs, each color at the level of its brightest byte; empty for three separate LEDs")
set(QORLIGHT_LED_MAX_BRIGHTNESS "" CACHE STRING
  "Each LED's max_brightness: auto (read at run time), a number from 1 to 2147483647, or empty for 255 with the stock red, green and blue LEDs and auto otherwise")

# Every cache setting of the mode, with its default (for the -D settings of a mode below).
set(QORLIGHT_LED_SETTINGS
  "QORLIGHT_LED_DISCOVER=OFF" "QORLIGHT_LED_TRIGGERS=OFF" "QORLIGHT_LED_BREATHING=OFF"
  "QORLIGHT_LED_RED=red" "QORLIGHT_LED_GREEN=green"
  "QORLIGHT_LED_BLUE=blue" "QORLIGHT_LED_MULTICOLOR=" "QORLIGHT_LED_MULTICOLOR_INDEX=red green blue"
  "QORLIGHT_LED_SINGLE=" "QORLIGHT_LED_MAX_BRIGHTNESS=")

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

# The fields of a recorded mode (qorlight_led_mode below).
set(QORLIGHT_LED_MODE_FIELDS KIND FLAGS LEDS INDEX MAX_BRIGHTNESS OPTIONS TITLE OTHERS)

# Records the LED mode `NAME`, after checking it:
#   qorlight_led_mode(NAME <name> SEPARATE LEDS <red> <green> <blue> TRIGGERS ON|OFF
#                     [BREATHING] [MAX_BRIGHTNESS auto|<number>])
#   qorlight_led_mode(NAME <name> MULTICOLOR <device> INDEX "<multi_index>" [BREATHING]
#                     [MAX_BRIGHTNESS auto|<number>])
#   qorlight_led_mode(NAME <name> SINGLE <device> [BREATHING] [MAX_BRIGHTNESS auto|<number>])
# each with [OTHERS <device>...]. ROW adds it to the table of modes; TITLE gives the name a person reads ("named, trigger-aware";
# the name by default); SETTINGS says that its parts are the cache settings above, which an error
# then names. DISCOVER makes it a mode that finds its LEDs at run time: its LEDs are then those
# that the tests' LED trees hold and that discovery must find there, written trigger-aware when
# separate, with every maximum read (auto). BREATHING makes flash mode 2 fade with the pattern
# trigger; it needs a mode that selects triggers. OTHERS are LED class devices that the tests'
# trees hold beside the mode's, which the library must leave alone (a phone's white:flash beside
# its white:status). A recorded mode has these fields (QORLIGHT_LED_MODE_FIELDS), in the words of
# src/light/led/led_kind.h:
#   KIND            separate, multicolor or single: what its LEDs are
#   FLAGS           the list of its choices: triggers (TRIGGERS ON, and every multicolor and
#                   single LED), breathing (BREATHING), discover (DISCOVER)
#   LEDS            the red, green and blue devices (a multicolor or single one thrice)
#   INDEX           the colors in multi_intensity order (red green blue for the other kinds)
#   MAX_BRIGHTNESS  auto or the number (see QORLIGHT_LED_MAX_BRIGHTNESS)
#   OPTIONS         the -D settings that make it a build's own mode
#   TITLE
#   OTHERS          the devices of OTHERS
# as global properties QORLIGHT_LED_MODE_<name>_<field> (qorlight_get_led_mode reads them); the
# rows' names are the global property QORLIGHT_LED_MODES.
function(qorlight_led_mode)
  cmake_parse_arguments(PARSE_ARGV 0 mode "ROW;SETTINGS;SEPARATE;DISCOVER;BREATHING"
                        "NAME;TITLE;TRIGGERS;MULTICOLOR;INDEX;MAX_BRIGHTNESS;SINGLE" "LEDS;OTHERS")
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
    set(single_variable QORLIGHT_LED_SINGLE)
    set(max_brightness_variable QORLIGHT_LED_MAX_BRIGHTNESS)
    set(breathing_variable QORLIGHT_LED_BREATHING)
  else()
    foreach(part red green blue multicolor index single max_brightness)
      set(${part}_variable "the ${part} of LED mode ${mode_NAME}")
    endforeach()
    set(breathing_variable "BREATHING of LED mode ${mode_NAME}")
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
  set(flags "")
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
    set(kind separate)
    if(mode_TRIGGERS)
      list(APPEND flags triggers)
    elseif(mode_BREATHING)
      # The fade is the pattern trigger's: LEDs written without triggers have none.
      message(FATAL_ERROR "${breathing_variable} is ON with separate LEDs that select no trigger: flash mode 2 fades with the kernel's pattern trigger, so it needs QORLIGHT_LED_TRIGGERS ON (or QORLIGHT_LED_MULTICOLOR, QORLIGHT_LED_SINGLE or QORLIGHT_LED_DISCOVER); leave QORLIGHT_LED_BREATHING OFF for LEDs written without triggers")
    endif()
    set(index red green blue)
    set(setting_QORLIGHT_LED_RED "${red}")
    set(setting_QORLIGHT_LED_GREEN "${green}")
    set(setting_QORLIGHT_LED_BLUE "${blue}")
    if(mode_TRIGGERS)
      set(setting_QORLIGHT_LED_TRIGGERS ON)
    endif()
  elseif(DEFINED mode_SINGLE)
    qorlight_check_led_name("${single_variable}" "${mode_SINGLE}")
    # As a multicolor LED's, the single LED's writer always selects its trigger.
    set(kind single)
    list(APPEND flags triggers)
    set(stock FALSE)
    set(index red green blue)
    set(mode_LEDS "${mode_SINGLE}" "${mode_SINGLE}" "${mode_SINGLE}")
    set(setting_QORLIGHT_LED_SINGLE "${mode_SINGLE}")
  else()
    qorlight_check_led_name("${multicolor_variable}" "${mode_MULTICOLOR}")
    qorlight_check_multi_index(index "${index_variable}" "${mode_INDEX}")
    # A multicolor LED's writer always selects its trigger.
    set(kind multicolor)
    list(APPEND flags triggers)
    set(stock FALSE)
    set(mode_LEDS "${mode_MULTICOLOR}" "${mode_MULTICOLOR}" "${mode_MULTICOLOR}")
    set(setting_QORLIGHT_LED_MULTICOLOR "${mode_MULTICOLOR}")
    list(JOIN index " " setting_QORLIGHT_LED_MULTICOLOR_INDEX)
  endif()
  if(mode_BREATHING)
    list(APPEND flags breathing)
    set(setting_QORLIGHT_LED_BREATHING ON)
  endif()
  qorlight_check_max_brightness(max_brightness "${max_brightness_variable}"
                                "${mode_MAX_BRIGHTNESS}" ${stock})
  if(DEFINED mode_MAX_BRIGHTNESS)
    set(setting_QORLIGHT_LED_MAX_BRIGHTNESS "${mode_MAX_BRIGHTNESS}")
  endif()
  if(mode_DISCOVER)
    # The build names no LED: its settings are the defaults but this one and whether it
    # breathes.
    foreach(setting IN LISTS QORLIGHT_LED_SETTINGS)
      string(REGEX REPLACE "=.*" "" setting "${setting}")
      if(NOT setting STREQUAL "QORLIGHT_LED_BREATHING")
        unset(setting_${setting})
      endif()
    endforeach()
    set(setting_QORLIGHT_LED_DISCOVER ON)
    list(APPEND flags discover)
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

  foreach(other IN LISTS mode_OTHERS)
    qorlight_check_led_name("OTHERS of LED mode ${mode_NAME}" "${other}")
  endforeach()
  set(others "${mode_OTHERS}")
  set(leds "${mode_LEDS}")
  set(title "${mode_TITLE}")
  foreach(field IN LISTS QORLIGHT_LED_MODE_FIELDS)
    string(TOLOWER ${field} variable)
    set_property(GLOBAL PROPERTY QORLIGHT_LED_MODE_${mode_NAME}_${field} "${${variable}}")
  endforeach()
  if(mode_ROW)
    set_property(GLOBAL APPEND PROPERTY QORLIGHT_LED_MODES ${mode_NAME})
  endif()
endfunction()

# Sets `out` to the field `field` (one of QORLIGHT_LED_MODE_FIELDS) of the recorded mode.
function(qorlight_led_mode_field out mode field)
  get_property(value GLOBAL PROPERTY QORLIGHT_LED_MODE_${mode}_${field})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Sets mode_<field> in the caller's scope (mode_kind, mode_flags, mode_leds, ...) to each field of
# the recorded mode `mode`, and mode_name to `mode`.
function(qorlight_get_led_mode mode)
  foreach(field IN LISTS QORLIGHT_LED_MODE_FIELDS)
    string(TOLOWER ${field} variable)
    qorlight_led_mode_field(value ${mode} ${field})
    set(mode_${variable} "${value}" PARENT_SCOPE)
  endforeach()
  set(mode_name "${mode}" PARENT_SCOPE)
endfunction()

# Sets `out` to a word of the modes' vocabulary ("multicolor", "triggers") as its C++ constant
# has it (kMulticolor, kTriggers: src/light/led/led_kind.h).
function(qorlight_led_cxx_word out word)
  string(SUBSTRING "${word}" 0 1 first)
  string(SUBSTRING "${word}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(${out} "k${first}${rest}" PARENT_SCOPE)
endfunction()

# Sets `out` to the flags `flags` (a list of words) as a C++ LedFlags expression ("0" for none).
function(qorlight_led_cxx_flags out flags)
  set(terms "")
  foreach(flag IN LISTS flags)
    qorlight_led_cxx_word(constant ${flag})
    list(APPEND terms "led::${constant}")
  endforeach()
  if(terms STREQUAL "")
    set(terms 0)
  endif()
  list(JOIN terms " | " text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets `out` to the C++ members of a table of `files` (LED class file names, "brightness") of the
# devices `devices` under `led_root`: with `arrays`, one array member per file, named after it
# ("delay_on_files"; "led_files" for brightness), of an element per device; else, for one device,
# one pointer member ("delay_on_file").
function(qorlight_led_file_members out led_root devices files arrays)
  list(LENGTH devices count)
  set(members "")
  foreach(file IN LISTS files)
    set(name "${file}")
    if(file STREQUAL "brightness")
      set(name led)
    endif()
    set(paths "")
    foreach(device IN LISTS devices)
      qorlight_c_string(path "${led_root}/${device}/${file}")
      list(APPEND paths "\"${path}\"")
    endforeach()
    list(JOIN paths ",\n      " paths)
    if(arrays)
      string(APPEND members
             "  static constexpr std::array<const char*, ${count}> ${name}_files = {\n      ${paths}};\n")
    else()
      string(APPEND members "  static constexpr const char* ${name}_file =\n      ${paths};\n")
    endif()
  endforeach()
  set(${out} "${members}" PARENT_SCOPE)
endfunction()

# Generates `header`, the LED file table of the recorded mode `mode` for LED class devices under
# `led_root`, and beside it light/led/led_variant.h, which says whether this is the `test` variant
# or the `shipped` one (`variant`) and gives the mode's flags; sets `out_sources` to the sources
# that go with them (relative to src/): the LED writer of the mode, the reading of the maxima
# where the mode reads them (led_maximum.cpp), so that a build that fixes its maximum holds no
# code that reads one, and the pattern of a breath where the mode breathes
# (breathing_pattern.cpp).
function(qorlight_generate_led_files header out_sources led_root mode variant)
  qorlight_get_led_mode(${mode})
  qorlight_c_string(QORLIGHT_LED_ROOT "${led_root}")
  qorlight_led_cxx_flags(QORLIGHT_LED_FLAGS "${mode_flags}")
  if(variant STREQUAL "test")
    set(QORLIGHT_TEST_VARIANT true)
  elseif(variant STREQUAL "shipped")
    set(QORLIGHT_TEST_VARIANT false)
  else()
    message(FATAL_ERROR "qorlight_generate_led_files: the variant is test or shipped, not \"${variant}\"")
  endif()
  get_filename_component(directory "${header}" DIRECTORY)
  configure_file("${PROJECT_SOURCE_DIR}/src/light/led/led_variant.h.in"
                 "${directory}/led_variant.h" @ONLY)
  set(breathing_sources "")
  if("breathing" IN_LIST mode_flags)
    set(breathing_sources light/led/breathing_pattern.cpp)
  endif()
  if("discover" IN_LIST mode_flags)
    configure_file("${PROJECT_SOURCE_DIR}/src/light/led/discovered_led_files.h.in" "${header}"
                   @ONLY)
    set(${out_sources} light/led/discovered_leds.cpp light/led/led_discovery.cpp
        light/led/led_maximum.cpp ${breathing_sources} PARENT_SCOPE)
    return()
  endif()

  qorlight_led_cxx_word(kind ${mode_kind})
  set(QORLIGHT_LED_KIND "LedKind::${kind}")
  qorlight_max_brightness_value(max "${mode_max_brightness}")
  set(members "  static constexpr int32_t kMaxBrightness = ${max};\n")
  if(mode_kind STREQUAL "multicolor")
    set(QORLIGHT_LED_WRITER_HEADER multicolor_led.h)
    list(GET mode_leds 0 devices)
    set(files multi_intensity brightness trigger delay_on delay_off)
    set(shift_of_red 16)
    set(shift_of_green 8)
    set(shift_of_blue 0)
    set(shifts "")
    foreach(color IN LISTS mode_index)
      list(APPEND shifts ${shift_of_${color}})
    endforeach()
    list(JOIN shifts ", " shifts)
    list(JOIN mode_index " " index)
    string(APPEND members "  // multi_index \"${index}\"\n"
           "  static constexpr std::array<unsigned, 3> intensity_shifts = {${shifts}};\n")
    set(maximum "  LedMaximum maximum{};\n")
    set(arrays FALSE)
  else()
    # Separate LEDs, or a single one: the table of LEDs written one channel each, an entry per LED.
    if(mode_kind STREQUAL "single")
      set(QORLIGHT_LED_WRITER_HEADER single_led.h)
      list(GET mode_leds 0 devices)
    else()
      set(QORLIGHT_LED_WRITER_HEADER separate_leds.h)
      set(devices "${mode_leds}")
    endif()
    list(LENGTH devices count)
    set(files brightness delay_on delay_off)
    if("triggers" IN_LIST mode_flags)
      set(selects true)
      list(APPEND files trigger)
    else()
      set(selects false)
    endif()
    string(APPEND members "  static constexpr bool kSelectsTriggers = ${selects};\n")
    set(maximum "  std::array<LedMaximum, ${count}> maxima{};\n")
    set(arrays TRUE)
  endif()
  if("breathing" IN_LIST mode_flags)
    set(breathes true)
    list(APPEND files pattern)
  else()
    set(breathes false)
  endif()
  string(APPEND members "  static constexpr bool kBreathes = ${breathes};\n")
  set(sources light/led/fixed_leds.cpp ${breathing_sources})
  if(mode_max_brightness STREQUAL "auto")
    list(APPEND files max_brightness)
    list(APPEND sources light/led/led_maximum.cpp)
  else()
    set(maximum "")
  endif()
  qorlight_led_file_members(file_members "${led_root}" "${devices}" "${files}" ${arrays})
  set(QORLIGHT_LED_TABLE_MEMBERS "${members}${file_members}${maximum}")
  configure_file("${PROJECT_SOURCE_DIR}/src/light/led/fixed_led_files.h.in" "${header}" @ONLY)
  set(${out_sources} ${sources} PARENT_SCOPE)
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
  qorlight_get_led_mode(${mode})
  qorlight_max_brightness_value(max_brightness "${mode_max_brightness}")
  qorlight_led_cxx_word(kind ${mode_kind})
  qorlight_led_cxx_flags(flags "${mode_flags}")
  set(quoted "")
  foreach(led IN LISTS mode_leds)
    qorlight_c_string(led "${led}")
    list(APPEND quoted "\"${led}\"")
  endforeach()
  list(JOIN quoted ", " leds_text)
  list(JOIN mode_index "\", \"" index_text)
  qorlight_c_string(title "${mode_title}")
  set(${out} "{\"${mode}\", \"${title}\", led::LedKind::${kind}, ${flags}, {${leds_text}}, {\"${index_text}\"}, ${max_brightness}}"
      PARENT_SCOPE)
endfunction()

# The fuzzer's seed corpora (fuzz/corpus/), kept by the words of a mode: "any" for every mode,
# the kind ("separate"), and the kind with one flag ("separate+triggers", "multicolor+discover").
set(QORLIGHT_FUZZ_CORPUS_DIR "${CMAKE_CURRENT_LIST_DIR}/../fuzz/corpus")
cmake_path(NORMAL_PATH QORLIGHT_FUZZ_CORPUS_DIR)

# Sets `out` to the seed corpus directories of the recorded mode `mode`, those of its words that
# fuzz/corpus/ holds, by their names ("any;separate;separate+triggers").
function(qorlight_led_mode_seeds out mode)
  qorlight_get_led_mode(${mode})
  set(candidates any ${mode_kind})
  foreach(flag IN LISTS mode_flags)
    list(APPEND candidates "${mode_kind}+${flag}")
  endforeach()
  set(seeds "")
  foreach(candidate IN LISTS candidates)
    if(IS_DIRECTORY "${QORLIGHT_FUZZ_CORPUS_DIR}/${candidate}")
      list(APPEND seeds "${candidate}")
    endif()
  endforeach()
  set(${out} "${seeds}" PARENT_SCOPE)
endfunction()

# The build's own mode, derived once from the settings, as the mode "configured". A wrong setting
# stops here with a message naming it, rather than as a broken build or device.
#
# A build that discovers its LEDs names none: each setting that would name or fix them is refused,
# as it would be ignored. Its recorded LEDs are those of the table's row "discover", the LEDs that
# the tests' and the simulator's trees give it to find.
set(hint "configure this build directory again with --fresh, or give each LED mode a build directory of its own")
# The word of the breathing flag for the configured mode's record, where the build breathes.
set(breathing "")
if(QORLIGHT_LED_BREATHING)
  set(breathing BREATHING)
endif()
if(QORLIGHT_LED_DISCOVER)
  foreach(default IN LISTS QORLIGHT_LED_SETTINGS)
    string(REGEX REPLACE "=.*" "" setting "${default}")
    string(REGEX REPLACE "^[^=]*=" "" value "${default}")
    if(setting STREQUAL "QORLIGHT_LED_DISCOVER" OR setting STREQUAL "QORLIGHT_LED_BREATHING"
       OR "${${setting}}" STREQUAL value
       OR (setting STREQUAL "QORLIGHT_LED_MAX_BRIGHTNESS" AND "${${setting}}" STREQUAL "auto")
       OR (setting STREQUAL "QORLIGHT_LED_TRIGGERS" AND NOT QORLIGHT_LED_TRIGGERS))
      continue()
    endif()
    message(FATAL_ERROR "${setting} is \"${${setting}}\" with QORLIGHT_LED_DISCOVER: a build that discovers its LEDs names none and reads every maximum, and drives separate LEDs trigger-aware; leave ${setting} at its default, or leave QORLIGHT_LED_DISCOVER OFF for a build of fixed LEDs (if it is left from an earlier configure: ${hint})")
  endforeach()
  set(title discover)
  if(QORLIGHT_LED_BREATHING)
    string(APPEND title ", breathing")
  endif()
  qorlight_led_mode(NAME configured TITLE "${title}" SETTINGS DISCOVER ${breathing}
    SEPARATE LEDS red:status green:status blue:status TRIGGERS ON)
  set(QORLIGHT_LED_MODE_DESCRIPTION "the RGB indicator found under /sys/class/leds at the first call that writes (QORLIGHT_LED_DISCOVER ON)")
elseif(NOT QORLIGHT_LED_SINGLE STREQUAL "")
  # The build of one LED names that LED alone and always selects its trigger.
  foreach(default IN LISTS QORLIGHT_LED_SETTINGS)
    string(REGEX REPLACE "=.*" "" setting "${default}")
    string(REGEX REPLACE "^[^=]*=" "" value "${default}")
    if(setting MATCHES "^QORLIGHT_LED_(SINGLE|BREATHING|MAX_BRIGHTNESS|DISCOVER)$"
       OR "${${setting}}" STREQUAL value
       OR (setting STREQUAL "QORLIGHT_LED_TRIGGERS" AND NOT QORLIGHT_LED_TRIGGERS))
      continue()
    endif()
    message(FATAL_ERROR "${setting} is \"${${setting}}\" with QORLIGHT_LED_SINGLE: a build of one single-color LED names that LED alone and always selects its trigger; leave ${setting} at its default, or leave QORLIGHT_LED_SINGLE empty for a build of another mode (if it is left from an earlier configure: ${hint})")
  endforeach()
  set(title single)
  if(QORLIGHT_LED_BREATHING)
    string(APPEND title ", breathing")
  endif()
  qorlight_led_mode(NAME configured TITLE "${title}" SETTINGS ${breathing}
    SINGLE "${QORLIGHT_LED_SINGLE}" MAX_BRIGHTNESS "${QORLIGHT_LED_MAX_BRIGHTNESS}")
  set(QORLIGHT_LED_MODE_DESCRIPTION "the single-color LED class device \"${QORLIGHT_LED_SINGLE}\"")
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
  if(QORLIGHT_LED_BREATHING)
    string(APPEND title ", breathing")
  endif()
  qorlight_check_multi_index(unused QORLIGHT_LED_MULTICOLOR_INDEX "${QORLIGHT_LED_MULTICOLOR_INDEX}")
  qorlight_led_mode(NAME configured TITLE "${title}" SETTINGS SEPARATE ${breathing}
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
  set(title multicolor)
  if(QORLIGHT_LED_BREATHING)
    string(APPEND title ", breathing")
  endif()
  qorlight_led_mode(NAME configured TITLE "${title}" SETTINGS ${breathing}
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
if(QORLIGHT_LED_BREATHING)
  string(APPEND QORLIGHT_LED_MODE_DESCRIPTION ", flash mode 2 breathing (QORLIGHT_LED_BREATHING ON)")
endif()
message(STATUS "qorlight: LEDs: ${QORLIGHT_LED_MODE_DESCRIPTION}")
# A build directory keeps its cache: say so when the mode differs from its last configure, so that
# a setting left from an earlier mode is seen.
if(DEFINED CACHE{QORLIGHT_LED_MODE_LAST} AND NOT QORLIGHT_LED_MODE_LAST STREQUAL QORLIGHT_LED_MODE_DESCRIPTION)
  message(STATUS "qorlight: the LED mode changed from ${QORLIGHT_LED_MODE_LAST}; settings not given again keep the values of earlier configures (configure with --fresh to start from the defaults)")
endif()
set(QORLIGHT_LED_MODE_LAST "${QORLIGHT_LED_MODE_DESCRIPTION}" CACHE INTERNAL "")

# The table of LED modes that every build tests. A row's name names its objects target
# (qorlight_objects_<name>) and its programs; its kind and flags name its seed corpora
# (qorlight_led_mode_seeds). The named and
# multicolor rows use the names of a typical device tree, and the multicolor row's index is not
# in color order, so that the order of the intensities is really tested. The single row is a
# phone's white status LED, its maximum read. The triggers, multicolor and single rows breathe,
# named_triggers and the discover rows do not, so that each way of writing is tested with flash
# mode 2 fading and with it blinking as mode 1, without a build of its own.
qorlight_led_mode(ROW NAME default SEPARATE LEDS red green blue TRIGGERS OFF)
qorlight_led_mode(ROW NAME triggers TITLE "default, trigger-aware, breathing"
                  SEPARATE LEDS red green blue TRIGGERS ON BREATHING)
qorlight_led_mode(ROW NAME named SEPARATE LEDS red:status green:status blue:status TRIGGERS OFF)
qorlight_led_mode(ROW NAME named_triggers TITLE "named, trigger-aware"
                  SEPARATE LEDS red:status green:status blue:status TRIGGERS ON)
qorlight_led_mode(ROW NAME multicolor TITLE "multicolor, breathing"
                  MULTICOLOR rgb:status INDEX "green blue red" BREATHING)
qorlight_led_mode(ROW NAME single TITLE "single, breathing" SINGLE white:status BREATHING)
# The build that discovers its LEDs, once with each kind of indicator to find: every row is the
# same build (-DQORLIGHT_LED_DISCOVER=ON) tested on a different tree. The multicolor LED's index
# is that of a Qualcomm LPG device tree; the sibling LEDs are named as a Motorola phone's driver
# names them, the color last; the single LED is a phone's only notification LED, beside its
# camera flash, which must stay dark.
qorlight_led_mode(ROW NAME discover TITLE "discover, finding named separate LEDs" DISCOVER
                  SEPARATE LEDS red:status green:status blue:status TRIGGERS ON)
qorlight_led_mode(ROW NAME discover_multicolor TITLE "discover, finding a multicolor LED" DISCOVER
                  MULTICOLOR rgb:status INDEX "blue green red")
qorlight_led_mode(ROW NAME discover_siblings TITLE "discover, finding sibling LEDs" DISCOVER
                  SEPARATE LEDS status-led:red status-led:green status-led:blue TRIGGERS ON)
qorlight_led_mode(ROW NAME discover_single TITLE "discover, finding a single-color status LED"
                  DISCOVER SINGLE white:status OTHERS white:flash)
get_property(QORLIGHT_LED_MODES GLOBAL PROPERTY QORLIGHT_LED_MODES)

# Writes the table to `file` for the scripts (the CI stages, the kernel VM runner): a line per
# mode, its fields separated by tabs: the name, the title, the kind (separate, multicolor or
# single), the flags joined by "," ("triggers,discover"; "-" for none), the seed corpus
# directories under fuzz/corpus joined by "," (qorlight_led_mode_seeds), then each -D setting
# that makes it a build's own mode.
function(qorlight_write_led_modes file)
  set(text "")
  foreach(mode IN LISTS QORLIGHT_LED_MODES)
    qorlight_get_led_mode(${mode})
    qorlight_led_mode_seeds(seeds ${mode})
    set(flags "${mode_flags}")
    if(flags STREQUAL "")
      set(flags "-")
    endif()
    list(JOIN flags "," flags)
    list(JOIN seeds "," seeds)
    list(JOIN mode_options "\t" options)
    string(APPEND text "${mode}\t${mode_title}\t${mode_kind}\t${flags}\t${seeds}\t${options}\n")
  endforeach()
  file(WRITE "${file}" "${text}")
endfunction()
