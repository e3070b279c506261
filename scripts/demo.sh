#!/bin/sh
# The main job: builds the Linux configuration and runs the command-line tool on the
# simulated board for each applet (see README.md for what it shows).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" minimal
"$root/scripts/build.sh" linux >/dev/null
exec "$root/build/linux/bin/orcatool" demo "$@"
