#!/bin/sh
# Writes the parameter description documents with orcatool and checks that a real XML
# parser reads them. Usage: xml_wellformed.sh ORCATOOL WORKDIR (exit 77: no xmllint).
set -eu
tool=$1
work=$2
if ! command -v xmllint >/dev/null 2>&1; then
  echo "xmllint is not installed (Debian: libxml2-utils)"
  exit 77
fi
mkdir -p "$work"
rm -f "$work"/*.xml
"$tool" open Twinport "xml 0 $work/Twinport_port0.xml; xml 1 $work/Twinport_port1.xml"
"$tool" open Widelane "xml 0 $work/Widelane_port0.xml"
xmllint --noout "$work/Twinport_port0.xml" "$work/Twinport_port1.xml" "$work/Widelane_port0.xml"
echo "3 documents well-formed"
