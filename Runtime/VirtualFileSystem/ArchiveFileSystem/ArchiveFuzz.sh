#!/bin/sh
# Builds the archive header fuzz target with clang 14 and runs it for a
# bounded time. Usage: ArchiveFuzz.sh [seconds] [build folder]
# A fixed seed and run count make CI runs repeatable: a finding shows up on
# the change that introduced it, not at random later.
# Needs clang-14 and libclang-rt-14-dev. Exits non-zero when a fault is found.
set -eu
SECONDS_TO_RUN=${1:-60}
SOURCE=$(cd "$(dirname "$0")/../../.." && pwd)
BUILD=${2:-$SOURCE/build/fuzz}
FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_FUZZ=ON -DENGINE_TESTS=OFF \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" >/dev/null
cmake --build "$BUILD" --target ArchiveStorageHeaderFuzz -j4
CORPUS="$BUILD/archive-fuzz-corpus"
python3 "$SOURCE/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFuzzSeeds.py" "$CORPUS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1 \
  "$BUILD/Runtime/VirtualFileSystem/ArchiveStorageHeaderFuzz" "$CORPUS" \
  -seed=1 -runs=100000 -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$BUILD/archive-fuzz-"
