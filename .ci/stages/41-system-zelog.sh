#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the library against a platform libzelog.so (-DQORLIGHT_SYSTEM_ZELOG=ON) instead of the
# stand-in, and runs the tests such a build has: headers, staged install without RPATH, both
# consumer projects and the Debian packages. The "platform library" is the stand-in built apart,
# found through CMAKE_LIBRARY_PATH as a device sysroot's would be. Fails when the build still makes
# a stand-in of its own or any test fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

ensure_packages "${BUILD_PACKAGES[@]}"

platform=build/zelog-platform
timeout 300 cmake -S . -B "$platform" -G Ninja -DQORLIGHT_BUILD_TESTS=OFF -DQORLIGHT_BUILD_SIM=OFF \
  -DQORLIGHT_BUILD_BENCH=OFF >/dev/null
timeout 300 cmake --build "$platform" --target zelog
platform_libdir="$PWD/$platform/platform/zelog"

build=build/system-zelog
timeout 300 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQORLIGHT_WARNINGS_AS_ERRORS=ON -DQORLIGHT_SYSTEM_ZELOG=ON \
  -DCMAKE_LIBRARY_PATH="$platform_libdir"
timeout 600 cmake --build "$build" -j "$(parallel_jobs)"

found=$(sed -n 's/^QORLIGHT_ZELOG_LIBRARY:FILEPATH=//p' "$build/CMakeCache.txt")
echo "libzelog.so linked: $found"
[ "$found" = "$platform_libdir/libzelog.so" ] || { echo "not the platform's libzelog.so" >&2; exit 1; }
if [ -e "$build/platform/zelog/libzelog.so" ]; then
  echo "the build made a stand-in libzelog.so although QORLIGHT_SYSTEM_ZELOG is ON" >&2
  exit 1
fi

timeout 600 ctest --test-dir "$build" -j "$(parallel_jobs)" --output-on-failure
