#!/bin/sh
# Runs one fuzz target for a fixed time; CTest's command for every target (see fuzz.cmake).
#   run_fuzzer.sh TARGET FUZZ_DIR NAME SECONDS [libFuzzer flags...]
# QUORLIN_FUZZ_SECONDS in the environment overrides SECONDS. Exits non-zero when the fuzzer
# found a fault; the input is then in FUZZ_DIR/artifacts/NAME/.
set -eu
target=$1 dir=$2 name=$3 seconds=${QUORLIN_FUZZ_SECONDS:-$4}
shift 4
mkdir -p "$dir/corpus/$name" "$dir/seeds/$name" "$dir/artifacts/$name"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/$name/" "$@" "$dir/corpus/$name" "$dir/seeds/$name"
