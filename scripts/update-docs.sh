#!/bin/sh
# Writes the parameter references docs/parameters/<Applet>.md anew with the Linux
# build's tool; the tool tests fail while a committed reference differs from them.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" linux >/dev/null
mkdir -p "$root/docs/parameters"
for applet in Twinport Widelane Selfcheck; do
  "$root/build/linux/bin/orcatool" doc "$applet" --output "$root/docs/parameters/$applet.md"
  echo "docs/parameters/$applet.md"
done
