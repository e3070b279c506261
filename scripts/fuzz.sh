#!/bin/sh
# Runs the fuzz targets (libFuzzer, clang with ASan+UBSan) over their committed seed
# corpora in fuzz/corpus/<target>/. Inputs found on the way are kept in
# build/fuzz/corpus/<target>/, a failing input in build/fuzz/findings/<target>/.
#
# Usage: scripts/fuzz.sh [--long] [--no-build] [target...]
#   default: a bounded run of FUZZ_SECONDS (30) seconds per target, as CI runs it
#   --long:  FUZZ_LONG_SECONDS (1800) seconds per target, for the long runs
#   targets: config_parser settings_store hap_image config_load parameter_xml (default all)
# Ends with each target's executions and coverage (libFuzzer's cov and ft); exits
# non-zero when a target found a failing input.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-30}
build=1
targets=""
for arg in "$@"; do
  case $arg in
    --long) seconds=${FUZZ_LONG_SECONDS:-1800} ;;
    --no-build) build=0 ;;
    -*) echo "unknown option $arg" >&2; exit 2 ;;
    *) targets="$targets $arg" ;;
  esac
done
[ -n "$targets" ] || targets="config_parser settings_store hap_image config_load parameter_xml"
if [ $build = 1 ]; then "$root/scripts/build.sh" fuzz || exit 1; fi

dir="$root/build/fuzz"
export LD_LIBRARY_PATH="$dir/bin"
# Leaks are checked at exit; UBSan findings stop the run like crashes.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
summary=""
for target in $targets; do
  corpus="$dir/corpus/$target"
  findings="$dir/findings/$target"
  work="$dir/work/$target"
  mkdir -p "$corpus" "$findings" "$work"
  log="$dir/work/$target.log"
  echo "=== fuzz $target: $seconds s"
  # The target writes its scratch files into its working folder.
  (cd "$work" && "$dir/bin/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
     -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$findings/" \
     "$corpus" "$root/fuzz/corpus/$target") >"$log" 2>&1
  result=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -n 's/.*\(cov: [0-9]*\).*\(ft: [0-9]*\).*/\1 \2/p')
  if [ $result -ne 0 ]; then
    status=1
    tail -n 40 "$log"
    line="$target: FAILED (see $log and $findings)"
  else
    line="$target: ${runs:-0} executions, ${cov:-no coverage figures}"
  fi
  echo "$line"
  summary="$summary\n$line"
done
echo "=== fuzz summary"
printf "%b\n" "$summary"
exit $status
