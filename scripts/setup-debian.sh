#!/bin/sh
# Installs what the builds need on a Debian machine, non-interactively, and only what
# is missing. Usage: scripts/setup-debian.sh [minimal]
#   minimal: the native build and the tool only; otherwise everything the tests need.
set -eu
packages="cmake ninja-build g++ googletest nlohmann-json3-dev libcli11-dev libstb-dev"
if [ "${1:-}" != "minimal" ]; then
  packages="$packages libbenchmark-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64 libxml2-utils locales-all pkg-config libaravis-dev libusb-1.0-0-dev clang libclang-rt-14-dev libxml2-dev"
fi
missing=""
for p in $packages; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
