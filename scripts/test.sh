#!/usr/bin/env bash
# Installs what is missing, builds everything (Windows program and helpers, fuzz targets, native
# core with sanitizers) and runs every test through one ctest run, which ends in its summary.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"

ctest --preset all -j "$jobs" "$@"
