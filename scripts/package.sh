#!/bin/sh
# Builds the Linux and the Windows configuration and writes their packages into
# build/packages: orcavision-<version>-Linux.tar.gz, orcavision-applets_<version>_amd64.deb,
# orcavision-simboard_<version>_amd64.deb and orcavision-<version>-win64.zip.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/packages"
"$root/scripts/setup-debian.sh"
rm -rf "$out"
mkdir -p "$out"
for config in linux windows; do
  "$root/scripts/build.sh" $config
  cpack --config "$root/build/$config/CPackConfig.cmake" -B "$out"
done
rm -rf "$out/_CPack_Packages"
ls -l "$out"
