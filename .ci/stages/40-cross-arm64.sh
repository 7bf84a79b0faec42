#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the project for arm64 (aarch64) with Debian's cross toolchain and runs the whole
# test suite under qemu-aarch64, GoogleTest built for the target from /usr/src/googletest. Prints
# the pass count; fails when the build is not for arm64 or any test fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

ensure_packages "${BUILD_PACKAGES[@]}" googletest g++-aarch64-linux-gnu qemu-user

build=build/cross-arm64
timeout 300 cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORLIGHT_WARNINGS_AS_ERRORS=ON \
  -DQORLIGHT_BUILD_BENCH=OFF
echo "not cross-built: the benchmark and the count tests (no Google Benchmark or strace for arm64)"
timeout 600 cmake --build "$build" -j "$(parallel_jobs)"

machine=$(readelf -h "$build/src/libqorlight.so" | sed -n 's/^ *Machine: *//p')
echo "libqorlight.so built for: $machine"
[ "$machine" = "AArch64" ] || { echo "the cross build did not build for arm64" >&2; exit 1; }

log="$build/ctest.log"
status=0
timeout 900 ctest --test-dir "$build" -j "$(parallel_jobs)" --output-on-failure --timeout 120 \
  > "$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 200 "$log"
fi
summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no test summary")
echo "arm64 under qemu-aarch64: $summary"
exit "$status"
