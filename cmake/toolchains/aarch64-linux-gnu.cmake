# SPDX-License-Identifier: MIT
# Cross-build for 64-bit Arm Linux with Debian's cross toolchain (g++-aarch64-linux-gnu). Programs
# built for the target, test programs included, run under qemu-user with the target's libraries
# from the toolchain's sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QORLIGHT_TARGET_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${QORLIGHT_TARGET_SYSROOT})

# Libraries, headers and packages come from the target's sysroot (and from any root a caller adds,
# such as a staging prefix); build tools come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH ${QORLIGHT_TARGET_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Header-only packages fit every architecture: Debian keeps their CMake files in /usr/share/cmake,
# outside the target's root, and their headers in /usr/include, which the cross compiler searches.
set(CLI11_DIR /usr/share/cmake/CLI11 CACHE PATH "CLI11's CMake package (header-only)")
