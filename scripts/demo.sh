#!/bin/sh
# The main job: builds the Linux configuration and runs the command-line tool on the
# simulated board: each applet opened, the board test through Selfcheck, and three
# frames of Twinport's camera simulator saved as PNG into build/demo/ (see README.md).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" minimal
"$root/scripts/build.sh" linux >/dev/null
tool="$root/build/linux/bin/orcatool"
"$tool" demo "$@"
"$tool" selftest
echo
mkdir -p "$root/build/demo"
"$tool" acquire Twinport --frames 3 --save "$root/build/demo"
