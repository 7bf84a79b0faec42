#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes the library of every LED build mode against the reference model (fuzz/), and the
# simulator's request language and session (sim/fuzz/), each from its committed seeds (a mode's
# are those of its kind and flags: qorlight_led_mode_seeds in cmake/QorlightLedMode.cmake), until
# each fuzzer has made its executions: the library FUZZ_TOTAL (1,000,000) over all modes, shared
# evenly and at least FUZZ_MODE_MINIMUM (100,000) per mode; the simulator FUZZ_SIM_MINIMUM
# (100,000) of its own. It fuzzes in rounds of at most 30 s, ended sooner when a fuzzer is done
# and its cores would stay idle: each round shares the machine's cores out among the fuzzers still
# short of their executions, each running libFuzzer with that many worker processes on its
# corpus, which grows from round to round; after each round it prints the executions so far.
# Fails when FUZZ_CAP_SECONDS (1500) pass before every fuzzer made its executions, and on any
# difference from the model, broken rule of the simulator's target, sanitizer report, crash or
# hang (an input running longer than 25 s), keeping the input in build/fuzz/artifacts/<fuzzer>/.
# Last it prints the source coverage per fuzzer (src/ for the library, sim/ for the simulator;
# every process writes its own profile and they are merged) and the totals.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

library_total="${FUZZ_TOTAL:-1000000}"
mode_minimum="${FUZZ_MODE_MINIMUM:-100000}"
sim_minimum="${FUZZ_SIM_MINIMUM:-100000}"
cap="${FUZZ_CAP_SECONDS:-1500}"
round_seconds=30
input_timeout=25

# The modes of the table (cmake/QorlightLedMode.cmake: the name, title, kind, flags and seed
# directories), the slowest first: separate LEDs written trigger-aware and the modes that
# discover their LEDs. While the fuzzers need alike, they get the cores left over when the fuzzers
# do not share them evenly.
table="$(mktemp)"
cmake -DOUT="$table" -P cmake/write_led_modes.cmake >/dev/null
slowest='($3 == "separate" && $4 ~ /(^|,)triggers(,|$)/) || $4 ~ /(^|,)discover(,|$)/'
mapfile -t modes < <(awk -F'\t' "$slowest { print \$1 }" "$table"
  awk -F'\t' "!($slowest) { print \$1 }" "$table")
declare -A seed_dirs
while IFS=$'\t' read -r name _ _ _ seeds _; do
  seed_dirs[$name]=$seeds
done <"$table"
rm -f "$table"
ensure_packages "${BUILD_PACKAGES[@]}" clang llvm libclang-rt-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# Each fuzzer's program, seed corpus, executions to make and covered sources. The simulator's name
# has a "-", which no mode's name has.
sim=qorlight-sim
fuzzers=("${modes[@]}" "$sim")
declare -A program seeds target sources
share=$(((library_total + ${#modes[@]} - 1) / ${#modes[@]}))
share=$((share > mode_minimum ? share : mode_minimum))
for mode in "${modes[@]}"; do
  program[$mode]="$PWD/build/fuzz/fuzz/light_fuzzer_$mode"
  seeds[$mode]=""
  for dir in ${seed_dirs[$mode]//,/ }; do
    seeds[$mode]+=" fuzz/corpus/$dir"
  done
  target[$mode]=$share
  sources[$mode]="$PWD/src"
done
program[$sim]="$PWD/build/fuzz/sim/fuzz/sim_request_fuzzer"
seeds[$sim]=sim/fuzz/corpus
target[$sim]=$sim_minimum
sources[$sim]="$PWD/sim"

# Everything a run makes goes to one directory, in memory when it can be (the targets are bound by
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

declare -A executions rounds
for fuzzer in "${fuzzers[@]}"; do
  dir="$run/$fuzzer"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/profiles" "$dir/trees"
  for seed_dir in ${seeds[$fuzzer]}; do
    cp "$seed_dir"/* "$dir/corpus/"
  done
  executions[$fuzzer]=0
  rounds[$fuzzer]=0
done

# The executions each fuzzer made so far, against those it has to make.
progress() {
  local fuzzer line=""
  for fuzzer in "${fuzzers[@]}"; do
    line+=" $fuzzer ${executions[$fuzzer]}/${target[$fuzzer]}"
  done
  echo "after $((SECONDS - start)) s:$line"
}

cores="$(nproc)"
echo "fuzzing until ${modes[*]} made ${share} executions each and $sim ${target[$sim]}," \
  "on ${cores} cores, for at most ${cap} s"
start=$SECONDS
failed=()
round=0
while :; do
  # The fuzzers still short, those with the most executions to make first.
  mapfile -t pending < <(for index in "${!fuzzers[@]}"; do
    fuzzer="${fuzzers[$index]}"
    short=$((target[$fuzzer] - executions[$fuzzer]))
    [ "$short" -le 0 ] || echo "$short $index $fuzzer"
  done | sort -k1,1nr -k2,2n | cut -d' ' -f3)
  [ ${#pending[@]} -gt 0 ] || break
  left=$((cap - (SECONDS - start)))
  if [ "$left" -le 0 ]; then
    echo "fuzzing stopped at its cap of ${cap} s (FUZZ_CAP_SECONDS) short of the executions of" \
      "${pending[*]}" >&2
    exit 1
  fi
  seconds=$((left < round_seconds ? left : round_seconds))
  round=$((round + 1))

  pids=()
  workers=()
  for index in "${!pending[@]}"; do
    fuzzer="${pending[$index]}"
    share_of_cores=$((cores / ${#pending[@]} + (index < cores % ${#pending[@]} ? 1 : 0)))
    workers+=($((share_of_cores > 0 ? share_of_cores : 1)))
    short=$((target[$fuzzer] - executions[$fuzzer]))
    dir="$run/$fuzzer"
    logs="$dir/round-$round"
    mkdir -p "$logs"
    # Each worker stops after its part of the executions still to make, or at the round's end. It
    # writes its log as fuzz-<n>.log in the working directory, and its LED tree under TMPDIR.
    # Paths are absolute: the fuzz targets change the working directory.
    (cd "$logs" && TMPDIR="$dir/trees" LLVM_PROFILE_FILE="$dir/profiles/%p-%m.profraw" \
      exec timeout --kill-after=10 $((seconds + 60)) "${program[$fuzzer]}" \
      -jobs="${workers[$index]}" -workers="${workers[$index]}" \
      -runs=$(((short + workers[index] - 1) / workers[index])) -max_total_time="$seconds" \
      -timeout="$input_timeout" -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
      "$dir/corpus" >"$logs/jobs.log" 2>&1) &
    pids+=("$!")
    rounds[$fuzzer]=$((rounds[$fuzzer] + 1))
  done

  # A round ends when its time is up, or sooner: at the first failing input (the stage fails on it
  # anyway), or when a fuzzer has made its executions and its cores would stay idle (the next
  # round shares them out anew). A fuzzer stopped sooner prints its executions all the same, and
  # has not failed; `status` holds the exit status of each that ended by itself.
  status=()
  stop=""
  while :; do
    busy=0
    for index in "${!pending[@]}"; do
      [ -z "${status[$index]:-}" ] || continue
      if kill -0 "${pids[$index]}" 2>/dev/null; then
        busy=$((busy + workers[index]))
      else
        status[$index]=0
        wait "${pids[$index]}" || status[$index]=$?
      fi
    done
    [ "$busy" -gt 0 ] || break
    if compgen -G "$run/*/artifacts/*" >/dev/null; then
      stop="a failing input after $((SECONDS - start)) s: stopping every fuzzer"
    elif [ ${#status[@]} -gt 0 ] && [ "$busy" -lt "$cores" ]; then
      stop="cores idle after $((SECONDS - start)) s: sharing them out anew"
    fi
    [ -z "$stop" ] || break
    sleep 1
  done
  [ -z "$stop" ] || echo "$stop"
  for index in "${!pending[@]}"; do
    if [ -z "${status[$index]:-}" ]; then
      kill -- "${pids[$index]}" 2>/dev/null || true
      wait "${pids[$index]}" || true
    elif [ "${status[$index]}" -ne 0 ]; then
      failed+=("${pending[$index]}")
    fi
  done
  pids=()

  for fuzzer in "${pending[@]}"; do
    dir="$run/$fuzzer"
    logs="$dir/round-$round"
    if [ -n "$(ls "$dir/artifacts")" ] || grep -qs "ERROR:" "$logs"/fuzz-*.log; then
      failed+=("$fuzzer")
    fi
    made=$({ cat "$logs"/fuzz-*.log 2>/dev/null || true; } |
      awk '/^stat::number_of_executed_units:/ { sum += $2 } END { print sum + 0 }')
    [ "$made" -gt 0 ] || [ -n "$stop" ] || failed+=("$fuzzer")
    executions[$fuzzer]=$((executions[$fuzzer] + made))
  done
  progress
  [ ${#failed[@]} -eq 0 ] || break
done

if [ ${#failed[@]} -gt 0 ]; then
  for fuzzer in $(printf '%s\n' "${failed[@]}" | sort -u); do
    dir="$run/$fuzzer"
    echo "--- $fuzzer: fuzzing failed" >&2
    grep -hE "build: |fuzz target: |ERROR:|SUMMARY:" "$dir"/round-*/fuzz-*.log \
      "$dir"/round-*/jobs.log 2>/dev/null | head -n 20 >&2 || true
    if [ -n "$(ls "$dir/artifacts")" ]; then
      rm -rf "build/fuzz/artifacts/$fuzzer"
      mkdir -p "build/fuzz/artifacts/$fuzzer"
      cp "$dir"/artifacts/* "build/fuzz/artifacts/$fuzzer/"
      echo "the input is in build/fuzz/artifacts/$fuzzer; replay it with" \
        "${program[$fuzzer]#"$PWD/"} \"\$PWD/build/fuzz/artifacts/$fuzzer/<file>\"" >&2
    fi
  done
  exit 1
fi

for fuzzer in "${fuzzers[@]}"; do
  echo "fuzz $fuzzer: ${executions[$fuzzer]} executions in ${rounds[$fuzzer]} rounds," \
    "final corpus $(ls "$run/$fuzzer/corpus" | wc -l) inputs"
done

# Source coverage reached by all the processes of each fuzzer, its totals in the columns of the
# first fuzzer's report. A worker stopped at the end of a round exits without writing its profile,
# so a fuzzer stopped in every round would have none: each replays its final corpus once
# (-runs=0), which holds every input that reached new code, and adds that profile to its workers'.
width=0
for fuzzer in "${fuzzers[@]}"; do
  dir="$run/$fuzzer"
  mkdir -p "$dir/replay"
  if ! (cd "$dir/replay" && TMPDIR="$dir/trees" LLVM_PROFILE_FILE="$dir/profiles/replay-%p.profraw" \
    "${program[$fuzzer]}" -runs=0 -timeout="$input_timeout" "$dir/corpus" >replay.log 2>&1); then
    echo "--- $fuzzer: replaying its final corpus failed" >&2
    tail -n 20 "$dir/replay/replay.log" >&2
    exit 1
  fi
  llvm-profdata merge -sparse -o "$dir/merged.profdata" "$dir"/profiles/*.profraw
  llvm-cov report "${program[$fuzzer]}" -instr-profile="$dir/merged.profdata" \
    -ignore-filename-regex='/fuzz/' "${sources[$fuzzer]}" >"$dir/coverage.txt"
  if [ "$fuzzer" = "${fuzzers[0]}" ]; then
    sed -n '1,2p' "$dir/coverage.txt" | sed 's/^Filename/coverage/'
    width=$(awk 'match($0, /^TOTAL +/) { print RLENGTH }' "$dir/coverage.txt")
  fi
  awk -v name="$fuzzer (${sources[$fuzzer]#"$PWD/"}/)" -v width="$width" 'match($0, /^TOTAL +/) {
    printf "%-" width "s%s\n", name, substr($0, RLENGTH + 1) }' "$dir/coverage.txt"
done
library=0
for mode in "${modes[@]}"; do
  library=$((library + executions[$mode]))
done
echo "fuzz total: $library executions of the library over ${#modes[@]} modes," \
  "${executions[$sim]} of the simulator, in $((SECONDS - start)) s"
