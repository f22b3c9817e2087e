#!/usr/bin/env bash
# A bounded libFuzzer run: run_fuzz.sh TARGET SEED_FOLDER WORK_FOLDER SECONDS
# The seeds are only read; new inputs and any crash file go to the work folder.
set -euo pipefail
target=$1 seeds=$2 work=$3 seconds=$4
[ -x "$target" ] || { echo "fuzz target $target is not built (build the fuzz preset first)"; exit 1; }
rm -rf "$work"
mkdir -p "$work/corpus"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus" "$seeds"
