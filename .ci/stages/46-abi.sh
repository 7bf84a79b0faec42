#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the binary interface of libqorlight.so against the committed baseline
# abi/<SONAME>.abi (libabigail's abidw XML) with abidiff, on a RelWithDebInfo build of the
# library alone. Any change abidiff reports fails the stage with its report, except added
# functions or variables (which belong in a new version node of src/libqorlight.map; update the
# baseline with them). `--update` writes the baseline from this build instead (see docs/packaging.md).
#
# abidiff runs without --headers-dir: the API hands its records over inside std::vector and
# std::shared_ptr, types defined outside include/qorlight, and with the public headers given it
# filters out as private every change reached through them (a member added to QorLightInfo went
# unreported). The baseline holds no source locations or build paths, which abidiff ignores
# anyway; it is made with Debian's gcc, the compiler CI builds with.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

ensure_packages cmake ninja-build g++ binutils abigail-tools

build=build/abi
timeout 300 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQORLIGHT_BUILD_TESTS=OFF -DQORLIGHT_BUILD_SIM=OFF -DQORLIGHT_BUILD_BENCH=OFF >/dev/null
timeout 600 cmake --build "$build" -j "$(parallel_jobs)" --target qorlight >/dev/null
library=$(readlink -f "$build/src/libqorlight.so")
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
baseline="abi/${soname}.abi"

if [ "${1:-}" = "--update" ]; then
  mkdir -p abi
  abidw --no-corpus-path --no-comp-dir-path --no-show-locs --type-id-style hash "$library" |
    sed "s|$PWD/||g" >"$baseline"
  echo "abi: wrote $baseline from $library"
  exit 0
fi

if [ ! -f "$baseline" ]; then
  echo "abi: no baseline $baseline for SONAME $soname; write it with $0 --update" >&2
  exit 1
fi
status=0
abidiff --no-added-syms "$baseline" "$library" >"$build/abidiff.txt" 2>&1 || status=$?
grep -E "changes summary" "$build/abidiff.txt" || true
if [ "$status" -ne 0 ]; then
  cat "$build/abidiff.txt"
  echo "abi: abidiff exit $status: $soname differs from $baseline (4: ABI change," \
       "8: incompatible change); if the change is meant, bump the SONAME or, for additions" \
       "in a new version node, update the baseline: $0 --update" >&2
  exit 1
fi
echo "abi: $soname matches $baseline"
