# SPDX-License-Identifier: MIT
# Writes the table of LED modes to OUT, as qorlight_write_led_modes() describes, without a build
# directory: cmake -DOUT=FILE -P cmake/write_led_modes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT OUT)
  message(FATAL_ERROR "usage: cmake -DOUT=FILE -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/QorlightLedMode.cmake)
qorlight_write_led_modes("${OUT}")
