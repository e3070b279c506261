#!/bin/sh
# Writes the parameter description documents with orcatool (both Twinport ports,
# Widelane's and Selfcheck's, then each again with direct register and design access
# switched on) and hands them to a reader command.
# Usage: xml_documents.sh ORCATOOL WORKDIR READER [ARGS...]
# Exit 77 when the reader is not installed.
set -eu
tool=$1
work=$2
shift 2
if ! command -v "$1" >/dev/null 2>&1; then
  echo "$1 is not installed"
  exit 77
fi
mkdir -p "$work"
rm -f "$work"/*.xml
"$tool" open Twinport "xml 0 $work/Twinport_port0.xml; xml 1 $work/Twinport_port1.xml"
"$tool" open Widelane "xml 0 $work/Widelane_port0.xml"
"$tool" open Selfcheck "xml 0 $work/Selfcheck_port0.xml"
access="--env ORCA_ENABLE_DRA=1 --env ORCA_ENABLE_DDSA=1"
# shellcheck disable=SC2086
"$tool" open Twinport $access "xml 0 $work/Twinport_access_port0.xml; xml 1 $work/Twinport_access_port1.xml"
# shellcheck disable=SC2086
"$tool" open Widelane $access "xml 0 $work/Widelane_access_port0.xml"
# shellcheck disable=SC2086
"$tool" open Selfcheck $access "xml 0 $work/Selfcheck_access_port0.xml"
"$@" "$work"/*.xml
echo "$(ls "$work"/*.xml | wc -l) documents read by $1"
