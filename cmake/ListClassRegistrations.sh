#!/bin/sh
# ListClassRegistrations.sh LIBRARY OUTPUT: writes a linker response file that
# asks for every class registration function the static library defines
# (global void RegisterClass_<Name>()), one "-u <symbol>" a line.
set -eu
nm -g --defined-only "$1" |
  awk '$2 == "T" && $3 ~ /^_Z[0-9]+RegisterClass_[A-Za-z0-9_]+v$/ { print "-u " $3 }' | sort -u > "$2.tmp"
mv "$2.tmp" "$2"
