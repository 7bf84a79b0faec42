#!/usr/bin/env bash
# The kernel VM test: builds the test LED module against the headers of the installed Debian
# kernel, builds the library and the test program once per mode (QORLIGHT_LED_TRIGGERS OFF and
# ON), boots that kernel in qemu (TCG) with an initramfs holding them, and reads the results off
# the serial console. Fails unless both modes report a clean summary.
#
# Needs: a kernel image in /boot with its headers in /usr/src and modules in /lib/modules
# (linux-image-amd64, linux-headers-amd64), qemu-system-x86, busybox-static, cpio, kmod, make,
# and the project's build packages. Work files go to build/kernel-vm.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

readonly vm_timeout_s=240
work=build/kernel-vm
mkdir -p "$work"

# The newest kernel that has both its headers and its modules.
kernel_version=
for image in $(ls /boot/vmlinuz-* 2>/dev/null | sort -V); do
  version=${image#/boot/vmlinuz-}
  [ -d "/usr/src/linux-headers-$version" ] && [ -d "/lib/modules/$version" ] &&
    kernel_version=$version
done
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
for mode in default triggers; do
  triggers=OFF
  [ "$mode" = triggers ] && triggers=ON
  cmake -S . -B "$work/$mode" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQORLIGHT_WARNINGS_AS_ERRORS=ON -DQORLIGHT_LED_TRIGGERS=$triggers >/dev/null
  cmake --build "$work/$mode" -j "$(jobs)" --target qorlight_kernel_test
  programs+=("$mode=$work/$mode/tests/kernel/qorlight_kernel_test")
done

tests/kernel/make_initramfs.sh "$work/initramfs.cpio.gz" "$kernel_version" \
  "$work/module/qorlight_test_leds.ko" "${programs[@]}"
built=$(date +%s)

console="$work/console.log"
status=0
timeout --kill-after=10 "$vm_timeout_s" qemu-system-x86_64 -accel tcg -m 512 -smp 1 \
  -nographic -no-reboot -kernel "/boot/vmlinuz-$kernel_version" \
  -initrd "$work/initramfs.cpio.gz" -append "console=ttyS0 panic=-1 quiet loglevel=3" \
  </dev/null >"$console" 2>&1 || status=$?
finished=$(date +%s)
tr -d '\r' <"$console" | grep '^KTEST' || true
echo "kernel VM test: build $((built - start)) s, VM $((finished - built)) s (qemu status $status)"

# Clean: the VM got to its end, no case failed, and each mode ran cases and failed none.
verdict=0
grep -q '^KTEST DONE' <(tr -d '\r' <"$console") || { echo "FAIL: the VM did not finish"; verdict=1; }
if tr -d '\r' <"$console" | grep -q '^KTEST FAIL'; then
  echo "FAIL: failed cases above"
  verdict=1
fi
for mode in default triggers; do
  tr -d '\r' <"$console" | grep -Eq "^KTEST SUMMARY $mode pass=[1-9][0-9]* fail=0\$" ||
    { echo "FAIL: no clean summary for $mode"; verdict=1; }
done
if [ "$verdict" -ne 0 ]; then
  echo "--- end of the serial console ($console)"
  tr -d '\r' <"$console" | tail -n 80
fi
exit "$verdict"
