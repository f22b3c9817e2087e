#!/usr/bin/env bash
# lint.format: every C++ file of the tree is laid out as the committed .clang-format says.
# Mend a failure with `clang-format -i FILE...` (the same clang-format as scripts/deps.sh installs).
set -euo pipefail
root=$1
. "$(dirname "$0")/sources.sh"
cd "$root"
mapfile -t files < <(cpp_sources "$root" '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found under $root"; exit 1; }
jobs=${QP_JOBS:-$(nproc 2>/dev/null || echo 2)}
if printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 16 clang-format --dry-run --Werror; then
    echo "${#files[@]} files laid out as .clang-format says"
else
    echo "lint.format: the files above differ from .clang-format; run clang-format -i on them"
    exit 1
fi
