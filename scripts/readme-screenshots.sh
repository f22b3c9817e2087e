#!/usr/bin/env bash
# Refreshes the README's screenshots from the end-to-end run: builds the program and the tests,
# runs the check that every caption fits its control (which photographs the windows at 96 and 120
# DPI) and copies the 96-DPI pictures of the main, page settings and history windows into
# docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=${QP_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs" >/dev/null
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" >/dev/null
ctest --test-dir build/native -R '^e2e\.fit$' --output-on-failure

shots=build/native/e2e-artifacts/captions_fit_their_controls_at_96_and_120_DPI
mkdir -p docs/screenshots
# -strip: no time stamps in the files, so that an unchanged picture gives unchanged bytes.
convert "$shots-main-96dpi.bmp" -strip docs/screenshots/main-window.png
convert "$shots-page-settings-96dpi.bmp" -strip docs/screenshots/page-settings.png
convert "$shots-history-96dpi.bmp" -strip docs/screenshots/history.png
echo "docs/screenshots/main-window.png, page-settings.png and history.png refreshed"
