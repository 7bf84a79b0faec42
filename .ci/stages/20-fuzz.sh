#!/usr/bin/env bash
# Fuzzes the library of every LED build mode against the reference model (fuzz/), all modes at
# once for FUZZ_SECONDS (120 by default), each from its committed seed corpus. The machine's
# cores are shared out among the modes, each running libFuzzer with that many worker processes.
# Prints the executions and the source coverage of src/ per mode (every worker writes its own
# profile; they are merged), and last the total. Fails on any difference from the model,
# sanitizer report or crash, keeping the input in build/fuzz/artifacts/<mode>/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

seconds="${FUZZ_SECONDS:-120}"
# The modes of the table (cmake/QorlightLedMode.cmake), the slowest (trigger-aware) first: they
# get the cores left over when the modes do not share them evenly.
table="$(mktemp)"
cmake -DOUT="$table" -P cmake/write_led_modes.cmake >/dev/null
mapfile -t modes < <(awk -F'\t' '$3 == "triggers" { print $1 }' "$table"
  awk -F'\t' '$3 != "triggers" { print $1 }' "$table")
rm -f "$table"
ensure_packages "${BUILD_PACKAGES[@]}" clang llvm libclang-rt-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# Everything a run makes goes to one directory, in memory when it can be (the target is bound by
# file calls), removed however the stage ends.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm="${TMPDIR:-/tmp}"
run="$(mktemp -d "$shm/qorlight-fuzz-run.XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill -- "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

cores="$(nproc)"
fuzzers="$PWD/build/fuzz/fuzz"
for index in "${!modes[@]}"; do
  mode="${modes[$index]}"
  workers=$((cores / ${#modes[@]} + (index < cores % ${#modes[@]} ? 1 : 0)))
  workers=$((workers > 0 ? workers : 1))
  dir="$run/$mode"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/profiles" "$dir/trees"
  cp fuzz/corpus/"$mode"/* "$dir/corpus/"
  echo "$workers" >"$dir/workers"
  # Each worker writes its log as fuzz-<n>.log in the working directory, and its LED tree under
  # TMPDIR. Paths are absolute: the fuzz target changes the working directory.
  (cd "$dir" && TMPDIR="$dir/trees" LLVM_PROFILE_FILE="$dir/profiles/%p-%m.profraw" \
    exec timeout --kill-after=10 $((seconds + 120)) "$fuzzers/light_fuzzer_$mode" \
    -jobs="$workers" -workers="$workers" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/jobs.log" 2>&1) &
  pids+=("$!")
done
echo "fuzzing ${modes[*]} for ${seconds} s on ${cores} cores"

# The first failing input ends every mode's fuzzing: the stage fails on it anyway.
start=$SECONDS
while :; do
  running=0
  for pid in "${pids[@]}"; do
    ! kill -0 "$pid" 2>/dev/null || running=1
  done
  [ "$running" -eq 1 ] || break
  if compgen -G "$run/*/artifacts/*" >/dev/null; then
    echo "a failing input after $((SECONDS - start)) s: stopping every mode"
    for pid in "${pids[@]}"; do
      kill -- "$pid" 2>/dev/null || true
    done
    break
  fi
  sleep 1
done
failed=()
for index in "${!modes[@]}"; do
  wait "${pids[$index]}" || failed+=("${modes[$index]}")
done
pids=()

total=0
for mode in "${modes[@]}"; do
  dir="$run/$mode"
  if [ -n "$(ls "$dir/artifacts")" ] || grep -qs "ERROR:" "$dir"/fuzz-*.log; then
    failed+=("$mode")
  fi
  executions=$({ cat "$dir"/fuzz-*.log 2>/dev/null || true; } |
    awk '/^stat::number_of_executed_units:/ { sum += $2 } END { print sum + 0 }')
  [ "$executions" -gt 0 ] || failed+=("$mode")
  total=$((total + executions))
  echo "fuzz $mode: $executions executions on $(cat "$dir/workers") workers," \
    "final corpus $(ls "$dir/corpus" | wc -l) inputs"
done

if [ ${#failed[@]} -gt 0 ]; then
  for mode in $(printf '%s\n' "${failed[@]}" | sort -u); do
    dir="$run/$mode"
    echo "--- $mode: fuzzing failed" >&2
    grep -hE "build: |ERROR:|SUMMARY:" "$dir"/fuzz-*.log "$dir/jobs.log" 2>/dev/null | head -n 20 >&2 || true
    if [ -n "$(ls "$dir/artifacts")" ]; then
      rm -rf "build/fuzz/artifacts/$mode"
      mkdir -p "build/fuzz/artifacts/$mode"
      cp "$dir"/artifacts/* "build/fuzz/artifacts/$mode/"
      echo "the input is in build/fuzz/artifacts/$mode; replay it with" \
        "build/fuzz/fuzz/light_fuzzer_$mode \"\$PWD/build/fuzz/artifacts/$mode/<file>\"" >&2
    fi
  done
  exit 1
fi

# Source coverage of the library reached by all the workers of each mode.
for mode in "${modes[@]}"; do
  dir="$run/$mode"
  llvm-profdata merge -sparse -o "$dir/merged.profdata" "$dir"/profiles/*.profraw
  llvm-cov report "$fuzzers/light_fuzzer_$mode" -instr-profile="$dir/merged.profdata" "$PWD/src" \
    >"$dir/coverage.txt"
  [ "$mode" != "${modes[0]}" ] || sed -n '1,2p' "$dir/coverage.txt" | sed 's/^Filename/coverage/'
  sed -n "s/^TOTAL/$mode/p" "$dir/coverage.txt"
done
echo "fuzz total: $total executions"
