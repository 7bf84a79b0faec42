# SPDX-License-Identifier: MIT
# Compiler and linker settings shared by every target the project builds.
include_guard(GLOBAL)

option(QORLIGHT_WARNINGS_AS_ERRORS "Treat compiler warnings as errors (CI and developer presets)" OFF)

# Warnings, hidden visibility and the hardening a device maker expects of a shipped library.
function(qorlight_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra
    $<$<BOOL:${QORLIGHT_WARNINGS_AS_ERRORS}>:-Werror>)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" OR type MATCHES "_LIBRARY$")
    # Control-flow protection as the target architecture has it: CET's indirect branch tracking
    # and shadow stack on x86-64, branch target identification and return address signing on
    # arm64.
    set(control_flow "")
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
      set(control_flow -fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
      set(control_flow -mbranch-protection=standard)
    endif()
    target_compile_options(${target} PRIVATE -fstack-protector-strong -fstack-clash-protection
      ${control_flow} $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  endif()
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    # A symbol no linked library provides is an error now, not at the device's first call.
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()
