#!/usr/bin/env bash
# Builds the initramfs of the kernel VM test: static busybox, the init script, the test LED
# module, the LED trigger modules the kernel needs for them, and each mode's test program with
# its shared libraries.
#
# Usage: make_initramfs.sh OUT.cpio.gz KERNEL_VERSION LEDS.ko MODE=PROGRAM...
#   e.g. make_initramfs.sh vm.cpio.gz 6.1.0-59-amd64 qorlight_test_leds.ko \
#          default=build/default/tests/kernel/qorlight_kernel_test triggers=...
set -euo pipefail

out=$1 kernel_version=$2 leds_module=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

mkdir -p "$root"/{bin,dev,proc,sys,modules,lib64}
cp /bin/busybox "$root/bin/busybox"
cp "$here/init" "$root/init"
cp "$leds_module" "$root/modules/qorlight_test_leds.ko"

# The timer trigger and what it depends on, in load order, unless the kernel has it built in.
: > "$root/modules/kernel-modules"
if grep -q '^CONFIG_LEDS_TRIGGER_TIMER=m' "/boot/config-$kernel_version"; then
  while read -r command path _; do
    [ "$command" = insmod ] || continue
    case "$path" in
      *.ko) ;;
      *) echo "make_initramfs: $path is compressed; busybox insmod needs a plain .ko" >&2; exit 1 ;;
    esac
    cp "$path" "$root/modules/"
    basename "$path" >> "$root/modules/kernel-modules"
  done < <(modprobe -S "$kernel_version" --show-depends ledtrig-timer)
fi

# Each program with its libraries under /MODE/lib, found through the dynamic loader.
for entry in "$@"; do
  mode=${entry%%=*} program=${entry#*=}
  mkdir -p "$root/$mode/lib"
  cp "$program" "$root/$mode/qorlight_kernel_test"
  while read -r name arrow path _; do
    if [ "$arrow" = "=>" ] && [ "${path:0:1}" = / ]; then
      cp -L "$path" "$root/$mode/lib/$name"
    elif [ "${name:0:1}" = / ]; then
      cp -L "$name" "$root/lib64/$(basename "$name")"
    fi
  done < <(ldd "$program")
done

(cd "$root" && find . | cpio -o -H newc --quiet) | gzip -1 > "$out"
