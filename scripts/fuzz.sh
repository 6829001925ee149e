#!/usr/bin/env bash
# Builds the libFuzzer targets and runs them on working corpora that grow from run to run.
#
#   scripts/fuzz.sh [SECONDS] [NAME...]   run every target (or the named ones, e.g. bmp script) SECONDS each
#   scripts/fuzz.sh --merge [NAME...]     add what the working corpora cover beyond the committed seeds to
#                                         fuzz/corpus/NAME/, minimised (libFuzzer -merge=1)
#
# Working corpora live in build/fuzz/corpus-NAME/ (seeded from fuzz/corpus/NAME/), crash, leak, timeout and
# out-of-memory inputs in build/fuzz/findings-NAME/, logs in build/fuzz/logs/. build/fuzz/tally.tsv keeps the
# executions of every run; the last column sums them over all runs. Exits 1 when a run found something.
# The fuzzers run one process each under nice, as the machine is shared.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"

merge=0
seconds=60
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
elif [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
    seconds="$1"
    shift
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for source in "$root"/fuzz/*_fuzz.cpp; do
        name="$(basename "$source" _fuzz.cpp)"
        names+=("$name")
    done
fi
targets=()
for name in "${names[@]}"; do
    if [ ! -f "$root/fuzz/${name}_fuzz.cpp" ]; then
        echo "fuzz.sh: no target '$name' (fuzz/${name}_fuzz.cpp)" >&2
        exit 2
    fi
    targets+=("fuzz_$name")
done

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARINE_FUZZ=ON -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF -DTESSARINE_SDL=OFF \
    -DTESSARINE_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
mkdir -p "$build/logs"

if [ "$merge" = 1 ]; then
    for name in "${names[@]}"; do
        seeds="$root/fuzz/corpus/$name"
        work="$build/corpus-$name"
        mkdir -p "$seeds" "$work"
        before="$(find "$seeds" -type f | wc -l)"
        # Only inputs that reach something the seeds do not are copied, so the named seeds stay as they are.
        nice -n 19 "$build/fuzz/fuzz_$name" -merge=1 "$seeds" "$work" >"$build/logs/$name-merge.log" 2>&1 || {
            echo "fuzz.sh: merging $name failed, see $build/logs/$name-merge.log" >&2
            exit 1
        }
        after="$(find "$seeds" -type f | wc -l)"
        printf '%-12s seeds %d -> %d\n' "$name" "$before" "$after"
    done
    exit 0
fi

tally="$build/tally.tsv"
found=0
printf '%-12s %12s %9s %8s %9s %14s\n' target executions exec/s corpus findings 'all runs'
for name in "${names[@]}"; do
    work="$build/corpus-$name"
    findings="$build/findings-$name"
    log="$build/logs/$name.log"
    mkdir -p "$work" "$findings"
    seeds=()
    [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
    before="$(find "$findings" -type f | wc -l)"
    status=0
    # A reader must not allocate hundreds of megabytes for a small file, nor spend seconds on one.
    nice -n 19 "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 \
        -malloc_limit_mb=512 -artifact_prefix="$findings/" "$work" "${seeds[@]}" >"$log" 2>&1 || status=$?
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    corpus="$(find "$work" -type f | wc -l)"
    after="$(find "$findings" -type f | wc -l)"
    new=$((after - before))
    printf '%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$name" "${executions:-0}" "$seconds" >>"$tally"
    total="$(awk -F '\t' -v name="$name" '$2 == name { sum += $3 } END { print sum + 0 }' "$tally")"
    printf '%-12s %12s %9s %8d %9d %14s\n' "$name" "${executions:-?}" "${rate:-?}" "$corpus" "$new" "$total"
    if [ "$status" -ne 0 ] || [ "$new" -gt 0 ]; then
        found=1
        echo "   found something (exit $status): $log" >&2
        [ "$new" -gt 0 ] && ls -t "$findings" | head -n "$new" | sed "s|^|   $findings/|" >&2
        grep -m 3 -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | sed 's/^/   /' >&2 || true
    fi
done
exit "$found"
