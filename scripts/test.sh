#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test: the formatting and layer checks, the fuzz targets for a
# short while on their seed corpora, the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# the tests that start threads under ThreadSanitizer (scripts/tsan.sh), and the whole suite in the normal
# build (last, so its summary closes the output).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${TESSARINE_FUZZ_SECONDS:-16}"

"$root/scripts/install-deps.sh"

echo "== formatting"
mapfile -t sources < <(cd "$root" && git ls-files '*.cpp' '*.h' 2>/dev/null || true)
if [ ${#sources[@]} -gt 0 ]; then
    (cd "$root" && clang-format --dry-run --Werror "${sources[@]}")
fi

echo "== layers"
python3 "$root/scripts/check-layers.py"

echo "== fuzz targets (${fuzz_seconds}s each)"
"$root/scripts/fuzz.sh" "$fuzz_seconds"

echo "== sanitizer build"
cmake -S "$root" -B "$root/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARINE_SANITIZE=ON \
    -DTESSARINE_BENCH=OFF -DTESSARINE_WERROR=ON >/dev/null
cmake --build "$root/build/asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs"

echo "== thread sanitizer build"
TESSARINE_JOBS="$jobs" "$root/scripts/tsan.sh"

echo "== normal build"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_WERROR=ON >/dev/null
cmake --build "$root/build/test" -j "$jobs"
python3 "$root/scripts/check-layers.py" --build "$root/build/test"
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"
