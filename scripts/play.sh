#!/usr/bin/env bash
# Sets up what is missing, builds the game and its data, and starts it. Arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/play" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF >/dev/null
cmake --build "$root/build/play" --target tessarine
exec "$root/build/play/tessarine" "$@"
