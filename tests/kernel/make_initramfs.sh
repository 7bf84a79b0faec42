#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the initramfs of the kernel VM test: static busybox, the init script, the test LED
# module, the kernel's LED modules it needs (the timer and pattern triggers, the multicolor
# class), each build's test program (and the programs beside it) with their shared libraries,
# and the runs.
#
# Usage: make_initramfs.sh OUT.cpio.gz KERNEL_VERSION LEDS.ko RUNS DIR=PROGRAM...
#   e.g. make_initramfs.sh vm.cpio.gz 6.1.0-59-amd64 qorlight_test_leds.ko runs.txt \
#          default=build/default/tests/kernel/qorlight_kernel_test triggers=... \
#          discover=build/discover/tests/kernel/qorlight_kernel_test \
#          discover=build/discover/tools/qorlight-check/qorlight-check
# Each PROGRAM goes to /DIR in the VM, its libraries to /DIR/lib. RUNS has a line per run of a
# test program: the DIR of its qorlight_kernel_test, then the program's operands but the module
# (see kernel_test.cpp). The VM makes the runs in the order given.
set -euo pipefail

out=$1 kernel_version=$2 leds_module=$3 runs=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

mkdir -p "$root"/{bin,dev,proc,sys,modules,lib64}
cp /bin/busybox "$root/bin/busybox"
cp "$here/init" "$root/init"
cp "$leds_module" "$root/modules/qorlight_test_leds.ko"

# Each kernel module with what it depends on, in load order, unless the kernel has it built in;
# uncompressed, as busybox insmod takes only a plain .ko.
: > "$root/modules/kernel-modules"
for wanted in ledtrig-timer:LEDS_TRIGGER_TIMER ledtrig-pattern:LEDS_TRIGGER_PATTERN \
  led-class-multicolor:LEDS_CLASS_MULTICOLOR; do
  grep -q "^CONFIG_${wanted#*:}=m" "/boot/config-$kernel_version" || continue
  while read -r command path _; do
    [ "$command" = insmod ] || continue
    name=$(basename "$path")
    case "$path" in
      *.ko) cp "$path" "$root/modules/$name" ;;
      *.ko.xz) name=${name%.xz} && xz -dc "$path" > "$root/modules/$name" ;;
      *.ko.zst) name=${name%.zst} && zstd -qdc "$path" > "$root/modules/$name" ;;
      *.ko.gz) name=${name%.gz} && gzip -dc "$path" > "$root/modules/$name" ;;
      *) echo "make_initramfs: $path: unknown module format" >&2; exit 1 ;;
    esac
    grep -qx "$name" "$root/modules/kernel-modules" || echo "$name" >> "$root/modules/kernel-modules"
  done < <(modprobe -S "$kernel_version" --show-depends "${wanted%:*}")
done

# Each program with its libraries under /DIR/lib, found through the dynamic loader.
for entry in "$@"; do
  dir=${entry%%=*} program=${entry#*=}
  mkdir -p "$root/$dir/lib"
  cp "$program" "$root/$dir/"
  while read -r name arrow path _; do
    if [ "$arrow" = "=>" ] && [ "${path:0:1}" = / ]; then
      cp -L "$path" "$root/$dir/lib/$name"
    elif [ "${name:0:1}" = / ]; then
      cp -L "$name" "$root/lib64/$(basename "$name")"
    fi
  done < <(ldd "$program")
done
while read -r dir _; do
  [ -x "$root/$dir/qorlight_kernel_test" ] ||
    { echo "make_initramfs: $runs runs /$dir/qorlight_kernel_test, which is not given" >&2; exit 1; }
done <"$runs"
cp "$runs" "$root/runs"

(cd "$root" && find . | cpio -o -H newc --quiet) | gzip -1 > "$out"
