# SPDX-License-Identifier: MIT
# The kernel modules of the LED triggers the configured LED mode writes. Distribution kernels
# build the triggers as modules, and writing a trigger's name to `trigger` loads none: the write
# fails until the module is loaded. The install rules (cmake/QorlightInstall.cmake) name these
# modules in a modules-load.d entry, so that systemd loads them at boot.
include_guard(GLOBAL)
include(QorlightLedMode)

# Sets `out` to TRUE when the configured LED mode selects a trigger before its writes (its flag
# "triggers": trigger-aware separate LEDs, a multicolor LED, a discovering build), else FALSE.
# The one place that asks the mode this.
function(qorlight_configured_mode_selects_triggers out)
  qorlight_led_mode_field(flags configured FLAGS)
  if("triggers" IN_LIST flags)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Sets `out` to the list of modules, one per trigger the configured mode writes besides "none",
# which the LED core always has: "timer" (a blink) is ledtrig-timer, and "pattern" (a breath, in a
# mode with the flag "breathing") ledtrig-pattern. Empty for a mode that writes no trigger.
function(qorlight_trigger_modules out)
  qorlight_configured_mode_selects_triggers(selects_triggers)
  qorlight_led_mode_field(flags configured FLAGS)
  set(modules "")
  if(selects_triggers)
    list(APPEND modules ledtrig-timer)
  endif()
  if("breathing" IN_LIST flags)
    list(APPEND modules ledtrig-pattern)
  endif()
  set(${out} "${modules}" PARENT_SCOPE)
endfunction()
