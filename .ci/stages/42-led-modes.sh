#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds each LED mode of the table (cmake/QorlightLedMode.cmake) other than the default as the
# build's own mode and runs the tests of what follows the configured mode: the simulator's tests
# (label sim), the shipped library on the real LED class paths (shipped_paths_test), its exported
# symbols and contents (exported_symbols, library_contents) and the build's Debian packages
# (debian_packages: a mode that writes LED triggers ships their modules-load.d entry). Everything
# else tests every mode in every build. A row whose settings are those of an earlier row (the
# discover build, tested in the table on two trees) is the same build, made and tested once.
# Prints each mode's pass counts; fails when a build or a test fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

ensure_packages "${BUILD_PACKAGES[@]}"

failed=0

# Configures build/mode-NAME with the cache settings that follow (every LED setting, so that a
# reused build directory keeps nothing of another mode), builds what depends on the configured
# mode and runs its tests.
check_mode() {
  local name=$1
  shift
  local build="build/mode-${name}"
  echo "--- ${name}: $*"
  mkdir -p "$build"
  if ! timeout 300 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQORLIGHT_WARNINGS_AS_ERRORS=ON "$@" >"$build/configure.log" 2>&1; then
    cat "$build/configure.log"
    failed=1
    return
  fi
  if ! timeout 900 cmake --build "$build" -j "$(parallel_jobs)" --target qorlight qorlight_sim \
    qorlight-sim sim_test sim_request_fuzz_replay shipped_paths_test qorlight-check \
    qorlight_check_man_page qorlight_debian_symbols >"$build/build.log" 2>&1; then
    tail -n 60 "$build/build.log"
    failed=1
    return
  fi
  run_tests "$name" "$build" sim -L sim
  run_tests "$name" "$build" shipped -R '^ShippedPathsTest\.'
  run_tests "$name" "$build" library -R '^(exported_symbols|library_contents)$'
  run_tests "$name" "$build" packages -R '^debian_packages$'
}

# Runs the tests of `build` that the ctest options after `what` select; `what` names its log.
run_tests() {
  local name=$1 build=$2 what=$3
  shift 3
  local log="$build/tests-${what}.log"
  local status=0
  timeout 600 ctest --test-dir "$build" -j "$(parallel_jobs)" --timeout 120 --output-on-failure \
    --no-tests=error "$@" >"$log" 2>&1 || status=$?
  echo "${name}, ${what} tests: $(grep -E '^[0-9]+% tests passed' "$log" || echo "no summary")"
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$log"
    failed=1
  fi
}

modes="$(mktemp)"
trap 'rm -f "$modes"' EXIT
cmake -DOUT="$modes" -P cmake/write_led_modes.cmake >/dev/null
mapfile -t rows <"$modes"
declare -A built_as
for line in "${rows[@]}"; do
  # The name, title, kind, flags and seeds, then the settings (qorlight_write_led_modes).
  IFS=$'\t' read -r -a row <<<"$line"
  settings="${line#*$'\t'*$'\t'*$'\t'*$'\t'*$'\t'}"
  if [ -n "${built_as[$settings]:-}" ]; then
    echo "--- ${row[0]}: the same settings as ${built_as[$settings]}: built and tested once, there"
    continue
  fi
  built_as[$settings]="${row[0]}"
  [ "${row[0]}" = default ] || check_mode "${row[0]}" "${row[@]:5}"
done
exit "$failed"
