#!/bin/sh
# Unpacks Debian's chipmunk source package into DEST (the benchmark baseline's
# source tree). Usage: FetchChipmunkSource.sh DEST
# Needs Debian's source index: Tools/setup-machine --benchmark-baselines.
set -eu
DEST=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
if ! (cd "$WORK" && apt-get source -qq chipmunk >/dev/null 2>"$WORK/apt.log"); then
  cat "$WORK/apt.log" >&2
  echo "FetchChipmunkSource: apt-get source chipmunk failed; run Tools/setup-machine --benchmark-baselines" >&2
  exit 1
fi
rm -rf "$DEST"
mkdir -p "$(dirname "$DEST")"
mv "$WORK"/chipmunk-*/ "$DEST"
