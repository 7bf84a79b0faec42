#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The kernel VM test: builds the test LED module against the headers of the installed Debian
# kernel, builds the library and the test program once per build below (each LED mode and a few
# more settings; rows of the same settings are one build) and, for a build that discovers its
# LEDs, the board check qorlight-check, boots that kernel in qemu (TCG) with an initramfs holding
# them, makes each build's runs there, and reads the results off the serial console. Fails unless
# each run reports a clean summary.
#
# Usage: run_vm.sh [BUILD...]   (default: every build: each mode of the table of LED modes,
#                                 cmake/QorlightLedMode.cmake, by its name there, and the
#                                 extra builds below)
#
# Needs: a kernel image in /boot with its headers in /usr/src and modules in /lib/modules
# (linux-image-amd64, linux-headers-amd64), qemu-system-x86, busybox-static, cpio, kmod, make,
# and the project's build packages. Work files go to build/kernel-vm.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

readonly vm_timeout_s=600  # the VM took 483 s for its 37 runs
work=build/kernel-vm
mkdir -p "$work"

# The builds beside the table's rows: a row with one setting more, named as the test program
# names its configuration (kernel_test.cpp, configuration_name). Name, row, setting, tab-separated.
# The breathing rows that discover are one build, as the rows that discover are.
extra_builds=(
  $'multicolor_bgr\tmulticolor\t-DQORLIGHT_LED_MULTICOLOR_INDEX=blue green red'
  $'named_triggers_511\tnamed_triggers\t-DQORLIGHT_LED_MAX_BRIGHTNESS=511'
  $'discover_breathing\tdiscover\t-DQORLIGHT_LED_BREATHING=ON'
  $'discover_multicolor_breathing\tdiscover_multicolor\t-DQORLIGHT_LED_BREATHING=ON'
  $'discover_single_breathing\tdiscover_single\t-DQORLIGHT_LED_BREATHING=ON'
)

# The runs of each build, in order, each in a process of its own, as the library keeps a maximum
# it read for the life of the process: "all" runs every case of the build's writer on LEDs of
# max_brightness 255; the LEDs' maxima (red,green,blue, or the multicolor LED's one) run the
# cases of the maxima on LEDs of those. A build not named here has "all". A build that discovers
# its LEDs keeps what it found for the life of the process too, and names no LEDs: each of its
# runs names the board whose LEDs it loads for it to find (kernel_test.cpp, kBoards), with ":"
# and maxima for the cases of those. "without-ledtrig-timer" in place of maxima runs the cases
# of a build that selects the timer trigger on a kernel that has not loaded the trigger's module,
# "without-ledtrig-pattern" those of a build that breathes on a kernel without the pattern
# trigger's. A build that breathes shows its breaths in every run (the cases of the maxima
# too); the new boards' names and the single-color LED are found by the breathing build, whose
# runs show what a user sees there: levels, blinking, breathing and off. Every case of a writer
# takes about 30 s in the VM, the cases of the maxima 4 s (7 s with breaths), so each writer has
# every case once per build (the discover build's separate LEDs on status and device), and the
# other boards the cases of their maxima.
readonly without_timer=without-ledtrig-timer without_pattern=without-ledtrig-pattern
declare -A runs_of=(
  [triggers]="all 1,192,511 6,248,4095 511,192,248 $without_timer $without_pattern"
  [named]="all 4095,6,248"
  [named_triggers]="all 511,1,192"
  [multicolor]="all 248 4095 $without_timer $without_pattern"
  [multicolor_bgr]="511"
  [single]="all 1 248 511"
  [named_triggers_511]="511,511,511"
  [discover]="bare:255,255,255 status device device:1,192,511 late:1,1,1 status:$without_timer"
  [discover_multicolor]="lpg lpg:511 lpg:$without_timer"
  [discover_siblings]="lp5523:1,192,511"
  [discover_single]="single:511"
  [discover_breathing]="status-led:255,255,255 lp5523:511,192,248"
  [discover_multicolor_breathing]="lpg:511"
  [discover_single_breathing]="single:248"
)
# The kernel setting of the trigger module a run goes without.
declare -A module_setting_of=([$without_timer]=LEDS_TRIGGER_TIMER [$without_pattern]=LEDS_TRIGGER_PATTERN)

# The table: a line per mode, its name, title, kind, flags and seed directories, then its -D
# settings, tab-separated.
cmake -DOUT="$work/led_modes.txt" -P cmake/write_led_modes.cmake >/dev/null
declare -A build_settings=() flags_of=()
all_builds=()
while IFS=$'\t' read -r -a row; do
  build_settings[${row[0]}]=$(printf '%s\t' "${row[@]:5}")
  flags_of[${row[0]}]=${row[3]}
  all_builds+=("${row[0]}")
done <"$work/led_modes.txt"
for extra in "${extra_builds[@]}"; do
  IFS=$'\t' read -r name base setting <<<"$extra"
  # The later -D of a setting wins.
  build_settings[$name]=${build_settings[$base]}$setting
  flags_of[$name]=${flags_of[$base]}
  all_builds+=("$name")
done

# Builds of the same settings (the rows of the build that discovers its LEDs) are made once, in
# the directory named after the first of them.
declare -A dir_of=()
for build in "${all_builds[@]}"; do
  for earlier in "${all_builds[@]}"; do
    if [ "${build_settings[$earlier]}" = "${build_settings[$build]}" ]; then
      dir_of[$build]=$earlier
      break
    fi
  done
done

for build in "${!runs_of[@]}"; do
  [ -n "${build_settings[$build]+set}" ] ||
    { echo "run_vm: runs_of names $build, which is no build" >&2; exit 1; }
done

builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("${all_builds[@]}")
for build in "${builds[@]}"; do
  if [ -z "${build_settings[$build]+set}" ]; then
    echo "run_vm: unknown build $build (builds: ${all_builds[*]})" >&2
    exit 1
  fi
done

# The newest kernel that has both its headers and its modules.
versions=()
for image in /boot/vmlinuz-*; do
  version=${image#/boot/vmlinuz-}
  if [ -d "/usr/src/linux-headers-$version" ] && [ -d "/lib/modules/$version" ]; then
    versions+=("$version")
  fi
done
kernel_version=
[ ${#versions[@]} -eq 0 ] || kernel_version=$(printf '%s\n' "${versions[@]}" | sort -V | tail -n 1)
if [ -z "$kernel_version" ]; then
  echo "run_vm: no kernel in /boot with headers in /usr/src and modules in /lib/modules" >&2
  exit 1
fi
echo "kernel: $kernel_version"

start=$(date +%s)
rm -rf "$work/module"
mkdir -p "$work/module"
cp tests/kernel/qorlight_test_leds.c tests/kernel/Kbuild "$work/module/"
make -s -C "/usr/src/linux-headers-$kernel_version" M="$PWD/$work/module" modules

# The files of each build directory in the VM, and the runs: a line per run, the build's
# directory, then the program's operands but MODULE.ko; `labels` as the program names each run.
programs=()
runs=()
labels=()
declare -A made=()
for build in "${builds[@]}"; do
  dir=${dir_of[$build]}
  if [ -z "${made[$dir]+set}" ]; then
    made[$dir]=1
    # Every LED setting, so that a reused build directory keeps none of another build's.
    IFS=$'\t' read -r -a settings <<<"${build_settings[$build]}"
    targets=(qorlight_kernel_test)
    programs+=("$dir=$work/$dir/tests/kernel/qorlight_kernel_test")
    if [[ ",${flags_of[$build]}," == *,discover,* ]]; then
      settings+=(-DQORLIGHT_BUILD_TOOLS=ON)
      targets+=(qorlight-check)
      programs+=("$dir=$work/$dir/tools/qorlight-check/qorlight-check")
    fi
    cmake -S . -B "$work/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQORLIGHT_WARNINGS_AS_ERRORS=ON "${settings[@]}" >/dev/null
    cmake --build "$work/$dir" -j "$(parallel_jobs)" --target "${targets[@]}"
  fi
  for run in ${runs_of[$build]:-all}; do
    # Only a trigger built as a module can be absent from a run.
    without=${run##*:}
    if [ -n "${module_setting_of[$without]+set}" ] &&
      ! grep -q "^CONFIG_${module_setting_of[$without]}=m" "/boot/config-$kernel_version"; then
      echo "run_vm: no run $build:$run: the kernel does not build ${without#without-} as a module"
      continue
    fi
    if [ "$run" = all ]; then
      runs+=("$dir $build")
      labels+=("$build")
    else
      runs+=("$dir $build ${run//:/ }")
      labels+=("$build:$run")
    fi
  done
done
printf '%s\n' "${runs[@]}" >"$work/runs"

tests/kernel/make_initramfs.sh "$work/initramfs.cpio.gz" "$kernel_version" \
  "$work/module/qorlight_test_leds.ko" "$work/runs" "${programs[@]}"
built=$(date +%s)

status=0
timeout --kill-after=10 "$vm_timeout_s" qemu-system-x86_64 -accel tcg -m 512 -smp 1 \
  -nographic -no-reboot -kernel "/boot/vmlinuz-$kernel_version" \
  -initrd "$work/initramfs.cpio.gz" -append "console=ttyS0 panic=-1 quiet loglevel=3" \
  </dev/null >"$work/console.raw" 2>&1 || status=$?
finished=$(date +%s)
console="$work/console.log"
tr -d '\r' <"$work/console.raw" >"$console"
grep '^KTEST' "$console" || true
echo "kernel VM test: build $((built - start)) s, VM $((finished - built)) s (qemu status $status)"

# Clean: the VM got to its end, no case failed, and each run made cases and failed none.
verdict=0
grep -q '^KTEST DONE' "$console" || { echo "FAIL: the VM did not finish"; verdict=1; }
if grep -q '^KTEST FAIL' "$console"; then
  echo "FAIL: failed cases above"
  verdict=1
fi
for label in "${labels[@]}"; do
  grep -Eq "^KTEST SUMMARY $label pass=[1-9][0-9]* fail=0\$" "$console" ||
    { echo "FAIL: no clean summary for $label"; verdict=1; }
done
if [ "$verdict" -ne 0 ]; then
  echo "--- end of the serial console ($console)"
  tail -n 80 "$console"
fi
exit "$verdict"
