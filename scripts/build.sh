#!/bin/sh
# Configures and builds one configuration into build/<name>.
# Usage: scripts/build.sh linux|asan|tsan|windows|fuzz
#   fuzz: clang with ASan+UBSan and libFuzzer, the fuzz programs and what they load.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
name=$1
case "$name" in
  linux) options="-DCMAKE_BUILD_TYPE=RelWithDebInfo" ;;
  asan) options="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORCA_SANITIZE=address" ;;
  tsan) options="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORCA_SANITIZE=thread" ;;
  windows) options="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64.cmake" ;;
  fuzz) options="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORCA_SANITIZE=address -DORCA_FUZZ=ON -DORCA_BUILD_TESTS=OFF" ;;
  *) echo "unknown configuration $name" >&2; exit 2 ;;
esac
if [ "$name" = linux ] && dpkg -s libbenchmark-dev >/dev/null 2>&1; then
  options="$options -DORCA_BUILD_BENCHMARKS=ON"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$root/build/$name" -G Ninja $options >/dev/null
cmake --build "$root/build/$name"
