#!/usr/bin/env bash
# Fuzzes the four exported functions against the reference model (fuzz/) for a bounded time,
# FUZZ_SECONDS (60 by default), from the committed seed corpus, on one core. Prints the executions,
# libFuzzer's coverage figures and the source coverage of src/ reached by the final corpus. Fails
# on any difference from the model, sanitizer report or crash.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

seconds="${FUZZ_SECONDS:-60}"
ensure_packages "${BUILD_PACKAGES[@]}" clang clang-14 libclang-rt-14-dev llvm-14
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(jobs)"

work="$PWD/build/fuzz/run"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp fuzz/corpus/* "$work/corpus/"
fuzzer="$PWD/build/fuzz/fuzz/light_fuzzer"
# The simulated LED trees go to memory when it can hold them: the target is bound by file calls.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

status=0
LLVM_PROFILE_FILE="$work/fuzzing.profraw" timeout $((seconds + 60)) "$fuzzer" \
  -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/fuzz.log"
  echo "fuzzing failed (exit $status); the input is in $work/artifacts" >&2
  exit 1
fi
grep -E "^#[0-9]+.*(INITED|DONE)" "$work/fuzz.log"
grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$work/fuzz.log"
echo "fuzzed for ${seconds} s; final corpus: $(ls "$work/corpus" | wc -l) inputs"

# Source coverage of the library by one replay of the final corpus.
LLVM_PROFILE_FILE="$work/replay.profraw" "$fuzzer" -runs=0 "$work/corpus" >"$work/replay.log" 2>&1
llvm-profdata-14 merge -sparse -o "$work/replay.profdata" "$work/replay.profraw"
llvm-cov-14 report "$fuzzer" -instr-profile="$work/replay.profdata" "$PWD/src" |
  sed -n '1,2p;/^TOTAL/p' | sed "s|$PWD/||"
