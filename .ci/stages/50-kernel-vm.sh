#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI stage: the library on a real kernel's LED class, in a qemu VM (tests/kernel/run_vm.sh), in
# every LED mode; TCG, so no KVM is needed. Installs what it needs; where qemu or the Debian
# kernel cannot be had it says so and skips. Bounded: with 8 build jobs on a loaded machine the
# ten builds took 210 s and the VM 483 s for its 37 runs, 693 s in all, inside the
# 15 minutes with some margin.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

readonly stage_timeout_s=900
skip() {
  echo "kernel-vm: SKIPPED: $*"
  exit 0
}

start=$(date +%s)
ensure_packages "${BUILD_PACKAGES[@]}"
ensure_packages qemu-system-x86 ||
  skip "qemu-system-x86 cannot be installed, so no VM can run here"
ensure_packages busybox-static cpio kmod make ||
  skip "the initramfs tools (busybox-static, cpio, kmod, make) cannot be installed"
# The VM boots the kernel directly: no initrd of its own is needed, so the initramfs hook is
# skipped (it may fail in a container).
INITRD=No ensure_packages linux-image-amd64 linux-headers-amd64 ||
  skip "Debian's kernel packages (linux-image-amd64, linux-headers-amd64) cannot be installed"
echo "kernel-vm: packages ready after $(($(date +%s) - start)) s"

timeout --kill-after=10 "$stage_timeout_s" tests/kernel/run_vm.sh
echo "kernel-vm: stage took $(($(date +%s) - start)) s"
