#!/usr/bin/env bash
# The soak run: the automatic player plays games of the real game in every mode and difficulty on the
# virtual clock, under AddressSanitizer and UndefinedBehaviorSanitizer, checking the board, the score and
# the log every tick. Not part of the test command: a full run takes long.
#
# usage: scripts/soak.sh [--games N] [--levels L] [--ticks T] [--seed S]   (100 games per case by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/soak"
jobs="${TESSARINE_JOBS:-$(nproc)}"

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Optimised, so the games run fast enough; the sanitizers still see every access. Clang, because GCC 12
# warns falsely (-Wrestrict) on optimised AddressSanitizer code.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_SANITIZE=ON \
    -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF -DTESSARINE_SDL=OFF -DTESSARINE_WERROR=ON "${launcher[@]}" \
    >/dev/null
cmake --build "$build" -j "$jobs" --target tessarine_soak
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tools/soak/tessarine_soak" "$@"
