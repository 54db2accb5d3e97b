#!/bin/sh
# Builds the archive header fuzz target with clang 14 and runs it for a
# bounded time (Tools/run-fuzz). Usage: ArchiveFuzz.sh [seconds] [build folder]
# Exits non-zero when a fault is found.
set -eu
SECONDS_TO_RUN=${1:-60}
SOURCE=$(cd "$(dirname "$0")/../../.." && pwd)
BUILD=${2:-$SOURCE/build/fuzz}
exec "$SOURCE/Tools/run-fuzz" ArchiveStorageHeaderFuzz "$SECONDS_TO_RUN" "$BUILD" \
  python3 "$SOURCE/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFuzzSeeds.py"
