#!/bin/sh
# Fuzzes one reader with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow
# included), in a build tree of its own made with clang (build-fuzz).
# Usage: scripts/fuzz.sh <target> [seconds]   (600 seconds unless given)
# Targets: stats_file stats_views pointer_track release_notes settings_value settings_file sound movie
# The run starts from the target's seeds in the tree and keeps what it finds in build-fuzz/fuzz/<target>/:
# new inputs in corpus/, an input that broke a promise (or crashed, leaked, overflowed) as crash-<hash> or
# leak-<hash>. Mend the fault with a test and copy the input into tests/fuzz/corpus/<target>/, where the
# replay test keeps it.
set -eu
cd "$(dirname "$0")/.."
target=${1:?"usage: scripts/fuzz.sh <target> [seconds]"}
seconds=${2:-600}
scripts/deps.sh fuzz

tree=build-fuzz
if [ ! -f "$tree/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DZINNET_FUZZ=ON -DZINNET_SANITIZE=address,undefined
fi
cmake --build "$tree" --target "fuzz_$target" -j "${ZINNET_FUZZ_BUILD_JOBS:-$(nproc)}"

work=$tree/fuzz/$target
mkdir -p "$work/corpus"
# The seeds: the target's corpus in the tree and the fixtures it shares with the other tests.
while IFS= read -r seed; do
    if [ -d "$seed" ]; then
        find "$seed" -maxdepth 1 -type f -exec cp -n {} "$work/corpus/" \;
    elif [ -f "$seed" ]; then
        cp -n "$seed" "$work/corpus/"
    fi
done <"$tree/fuzz/$target.seeds"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# One job; -timeout ends an input that takes longer than a person would wait for the file to open.
exec "$tree/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus"
