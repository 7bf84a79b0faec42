#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy with the curated checks of .clang-tidy (and the folders' own .clang-tidy) on every
# source file of the library, the simulator, the development LED tree, the fuzz targets, the
# benchmark and qorlight-check, but the tests, compiled as the ci preset compiles it (its
# compile_commands.json). Any finding fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

ensure_packages "${BUILD_PACKAGES[@]}" clang-tidy-14
# Configuring writes compile_commands.json and the generated LED file header the sources include.
cmake --preset ci >/dev/null
sources="$PWD/(src|sim|devtools|fuzz|bench|tools)/(?!.*tests/)"
files=$(grep -cP "\"file\": \"$sources" build/ci/compile_commands.json)
log=build/ci/clang-tidy.log
status=0
run-clang-tidy-14 -p build/ci -j "$(parallel_jobs)" -quiet "$sources" 2>&1 |
  sed 's/\x1b\[[0-9;]*m//g' >"$log" || status=$?
findings=$(grep -cE "(warning|error): .*\[[a-z0-9.-]+(,-warnings-as-errors)?\]$" "$log" || true)
echo "clang-tidy: ${files} compilations checked, ${findings} findings"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  grep -vE "^[0-9]+ warnings? generated\.$|^Suppressed|^Use -header-filter|^clang-tidy-14 " "$log"
  exit 1
fi
