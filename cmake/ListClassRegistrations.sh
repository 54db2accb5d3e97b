#!/bin/sh
# ListClassRegistrations.sh LIBRARY OUTPUT: writes a linker response file that
# asks for every class registration function the static library defines
# (global void RegisterClass_<Name>()), one "-Wl,-u,<symbol>" a line. The file
# is read by the compiler driver (both drivers expand @file), so an empty one
# adds nothing to the link line.
set -eu
nm -g --defined-only "$1" |
  awk '$2 == "T" && $3 ~ /^_Z[0-9]+RegisterClass_[A-Za-z0-9_]+v$/ { print "-Wl,-u," $3 }' | sort -u > "$2.tmp"
mv "$2.tmp" "$2"
