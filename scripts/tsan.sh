#!/usr/bin/env bash
# Builds the tests under ThreadSanitizer and runs those that start threads: the game's loading thread
# (test_app, test_e2e, and test_headless, which also starts the game executable), SDL's audio thread
# running the mixer (test_sdl, on SDL's dummy audio driver) and the tests' own threads (test_files). The
# other executables start no thread, so nothing in them can race. Any report fails the run.
#
# usage: scripts/tsan.sh [--full]   (--full builds and runs the whole suite instead)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/tsan"
jobs="${TESSARINE_JOBS:-$(nproc)}"
threaded=(test_app test_e2e test_headless test_sdl test_files)

full=0
case "${1:-}" in
"") ;;
--full) full=1 ;;
*)
    echo "usage: $0 [--full]" >&2
    exit 2
    ;;
esac

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Debug, like the AddressSanitizer stage: GCC 12 warns falsely on optimised sanitizer code.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARINE_TSAN=ON \
    -DTESSARINE_BENCH=OFF -DTESSARINE_WERROR=ON "${launcher[@]}" >/dev/null
if [ "$full" = 1 ]; then
    cmake --build "$build" -j "$jobs"
else
    # The game executable too: test_headless runs it, and the build writes the archive the tests read.
    cmake --build "$build" -j "$jobs" --target "${threaded[@]}" tessarine
fi

export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 history_size=4"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# Some kernels lay out memory where ThreadSanitizer cannot work with it; without address randomisation
# its layout always fits. setarch's setting passes on to the programs the tests start.
run=()
probe="$("$build/tests/test_files" --gtest_list_tests 2>&1 >/dev/null || true)"
if grep -q "unexpected memory mapping" <<<"$probe"; then
    run=(setarch "$(uname -m)" -R)
    echo "-- address randomisation off for ThreadSanitizer"
fi

if [ "$full" = 1 ]; then
    "${run[@]}" ctest --test-dir "$build" --output-on-failure -j "$jobs"
    exit
fi
for name in "${threaded[@]}"; do
    echo "-- $name"
    # The game and the tests look for their data beside the build, as in the normal build.
    if ! (cd "$build/tests" && "${run[@]}" "./$name" --gtest_brief=1); then
        echo "thread sanitizer: $name failed" >&2
        exit 1
    fi
done
