#!/usr/bin/env bash
# The kernel VM test: builds the test LED module against the headers of the installed Debian
# kernel, builds the library and the test program once per LED mode, boots that kernel in qemu
# (TCG) with an initramfs holding them, and reads the results off the serial console. Fails
# unless each mode reports a clean summary.
#
# Usage: run_vm.sh [MODE...]   (default: every mode of the table of LED modes,
#                                cmake/QorlightLedMode.cmake, by its name there)
#
# Needs: a kernel image in /boot with its headers in /usr/src and modules in /lib/modules
# (linux-image-amd64, linux-headers-amd64), qemu-system-x86, busybox-static, cpio, kmod, make,
# and the project's build packages. Work files go to build/kernel-vm.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

readonly vm_timeout_s=360  # the VM takes about 95 s
work=build/kernel-vm
mkdir -p "$work"

# The table: a line per mode, its name, title, writer, then its -D settings, tab-separated.
cmake -DOUT="$work/led_modes.txt" -P cmake/write_led_modes.cmake >/dev/null
declare -A mode_row=()
all_modes=()
while IFS= read -r line; do
  name=${line%%$'\t'*}
  mode_row[$name]=$line
  all_modes+=("$name")
done <"$work/led_modes.txt"

modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=("${all_modes[@]}")
for mode in "${modes[@]}"; do
  if [ -z "${mode_row[$mode]+set}" ]; then
    echo "run_vm: unknown mode $mode (modes: ${all_modes[*]})" >&2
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

programs=()
for mode in "${modes[@]}"; do
  # Every LED setting of the row, so that a reused build directory keeps none of another mode's.
  IFS=$'\t' read -r -a row <<<"${mode_row[$mode]}"
  cmake -S . -B "$work/$mode" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQORLIGHT_WARNINGS_AS_ERRORS=ON "${row[@]:3}" >/dev/null
  cmake --build "$work/$mode" -j "$(parallel_jobs)" --target qorlight_kernel_test
  programs+=("$mode=$work/$mode/tests/kernel/qorlight_kernel_test")
done

tests/kernel/make_initramfs.sh "$work/initramfs.cpio.gz" "$kernel_version" \
  "$work/module/qorlight_test_leds.ko" "${programs[@]}"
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

# Clean: the VM got to its end, no case failed, and each mode ran cases and failed none.
verdict=0
grep -q '^KTEST DONE' "$console" || { echo "FAIL: the VM did not finish"; verdict=1; }
if grep -q '^KTEST FAIL' "$console"; then
  echo "FAIL: failed cases above"
  verdict=1
fi
for mode in "${modes[@]}"; do
  grep -Eq "^KTEST SUMMARY $mode pass=[1-9][0-9]* fail=0\$" "$console" ||
    { echo "FAIL: no clean summary for $mode"; verdict=1; }
done
if [ "$verdict" -ne 0 ]; then
  echo "--- end of the serial console ($console)"
  tail -n 80 "$console"
fi
exit "$verdict"
