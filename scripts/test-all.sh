#!/bin/sh
# Builds every configuration and runs every test: Linux, Linux with ASan+UBSan,
# Linux with TSan, and the Windows x64 build under Wine; then a bounded run of every
# fuzz target (clang, libFuzzer, ASan+UBSan; scripts/fuzz.sh). Ends with each run's summary.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
status=0
summary=""
for config in linux asan tsan windows; do
  echo "=== $config: build"
  if ! "$root/scripts/build.sh" $config; then
    summary="$summary\n$config: BUILD FAILED"
    status=1
    continue
  fi
  echo "=== $config: tests"
  dir="$root/build/$config"
  run=""
  case $config in
    # TSan needs a fixed memory layout on kernels with high mmap randomisation.
    tsan) command -v setarch >/dev/null && run="setarch $(uname -m) -R" ;;
    windows)
      export WINEPREFIX="$dir/wineprefix"
      "$root/scripts/wine-run" --start ;;
  esac
  log="$dir/ctest.log"
  # shellcheck disable=SC2086
  $run ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
  result=$(grep -E 'tests passed|tests failed' "$log" | tail -n 1)
  if ! grep -q '100% tests passed' "$log"; then status=1; fi
  summary="$summary\n$config: ${result:-no test summary}"
done
if [ -n "${WINEPREFIX:-}" ]; then "$root/scripts/wine-run" --stop || true; fi
# About 30 s per target keeps CI within its budget; scripts/fuzz.sh --long runs longer.
echo "=== fuzz: build and bounded runs"
fuzzlog="$root/build/fuzz.log"
mkdir -p "$root/build"
if FUZZ_SECONDS=${FUZZ_SECONDS:-30} "$root/scripts/fuzz.sh" >"$fuzzlog" 2>&1; then
  fuzzresult="all targets passed"
else
  fuzzresult="FAILED (see build/fuzz.log)"
  status=1
fi
sed -n '/=== fuzz summary/,$p' "$fuzzlog"
summary="$summary\nfuzz: $fuzzresult"
echo "=== summary"
printf "%b\n" "$summary"
exit $status
