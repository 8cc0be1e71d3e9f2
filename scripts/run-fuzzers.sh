#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build (cmake --preset fuzz) at once, each
# for the given seconds, starting from its seeds in fuzz/corpus/<target>/.
#
#   scripts/run-fuzzers.sh SECONDS           random seeds; the inputs found are
#                                            kept in build/fuzz/corpus/ and grow
#                                            from run to run
#   scripts/run-fuzzers.sh --quick SECONDS   a fixed seed and only the committed
#                                            inputs, so a run depends on nothing
#                                            but the code (make test)
#
# A crash, a leak, a sanitizer report, an input slower than 10 s or one that
# takes more than 2 GB fails the run: the input is kept in
# build/fuzz/findings/<target>/ and the report's end is printed with the line
# that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
if [ "${1:-}" = "--quick" ]; then
  quick=1
  shift
fi
seconds=${1:?usage: scripts/run-fuzzers.sh [--quick] SECONDS}

# The targets that read files make them in a scratch folder of their own;
# memory is quicker than a disk for that.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

bin=build/fuzz/bin
work=build/fuzz
mkdir -p "$work/findings" "$work/logs"
rm -rf "$work/quick"
stamp="$work/logs/.started"
touch "$stamp"

pids=()
targets=()
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  exe="$bin/fuzz_$target"
  if [ ! -x "$exe" ]; then
    echo "run-fuzzers: $exe is missing; build it with: cmake --build --preset fuzz" >&2
    exit 1
  fi
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$work/findings/$target/")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  if [ "$quick" -eq 1 ]; then
    corpus="$work/quick/$target"
    options+=(-seed=1)
  else
    corpus="$work/corpus/$target"
  fi
  mkdir -p "$corpus" "$work/findings/$target"
  "$exe" "${options[@]}" "$corpus" "$seeds" >"$work/logs/$target.log" 2>&1 &
  pids+=($!)
  targets+=("$target")
done

failed=0
for i in "${!pids[@]}"; do
  target=${targets[$i]}
  log="$work/logs/$target.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: ${runs:-?} inputs in ${seconds} s, nothing found"
  else
    failed=1
    echo "fuzz_$target: FOUND A FAULT (whole report: $log)"
    # The report from its first line, each line cut short: the library's
    # template names run to thousands of characters.
    awk '/terminate called|fuzz check failed|runtime error|ERROR:|WARNING:|^==[0-9]+==/ {on = 1}
         on && shown < 30 {print; shown++}
         /^SUMMARY:/ && shown >= 30 {print}' "$log" | cut -c 1-240
    find "$work/findings/$target" -type f -newer "$stamp" |
      while read -r found; do echo "  replay: $bin/fuzz_$target $found"; done
  fi
done
exit "$failed"
