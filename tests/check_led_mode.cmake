# SPDX-License-Identifier: MIT
# Checks the LED mode settings given with -D as a configure would: cmake -D... -P this file.
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/QorlightLedMode.cmake)
