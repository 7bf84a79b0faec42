#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the concurrency
# tests under ThreadSanitizer (presets asan and tsan). Any sanitizer report fails its test and so
# the stage; the count of reports found in the test output is printed for each.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

ensure_packages "${BUILD_PACKAGES[@]}" libasan8 libubsan1 libtsan2

for preset in asan tsan; do
  echo "--- ${preset}"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(parallel_jobs)"
  log="build/${preset}/sanitizer-tests.log"
  status=0
  timeout 600 ctest --preset "$preset" -j "$(parallel_jobs)" -V --output-log "$log" >/dev/null || status=$?
  grep -E "^[0-9]+% tests passed" "$log" || true
  reports=$(grep -cE "ERROR: (Address|Leak)Sanitizer|WARNING: ThreadSanitizer|runtime error:" "$log" || true)
  echo "${preset}: ${reports} sanitizer reports"
  if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
    # head may end the grep early: the stage fails with 1 all the same.
    grep -E -A30 "Sanitizer|runtime error:|Failed|\\*\\*\\*" "$log" | head -n 120 || true
    exit 1
  fi
done
