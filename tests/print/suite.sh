#!/usr/bin/env bash
# The print suite: runs each case of the end-to-end driver's "print" suite against the print path it
# needs (no printer at all, a cups-pdf queue, a queue that refuses jobs) and checks what reached the
# queue: the PDF of a printed page against the layout, no job at all where nothing is to be printed.
#
#   suite.sh DRIVER.exe PDF_CHECK [SAMPLE...]
#
# With SAMPLE files (UTF-8 texts beside this script) only the printed page is tried, once with each;
# without them every case runs, the printed page with sample-page.txt and sample-unicode.txt. The
# locale is the environment's (tests/wine/env.sh): the same cases run under other code pages.
#
# Exits 77 (skipped) where the print path cannot be set up, that is without root. The CUPS
# scheduler is the machine's: one print suite at a time uses it (a lock), and whatever this suite
# started or added is stopped or removed at the end.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/env.sh"

driver=${1:?driver}
checker=${2:?pdf checker}
state=${QP_PRINT_STATE:-$PWD/print-state}
artifacts=${QP_E2E_ARTIFACTS:-$PWD/e2e-artifacts}
samples=("${@:3}")
mkdir -p "$state" "$artifacts"

# The CUPS tools speak the locale's language: cups.sh, which reads their answers, runs in C.
cups() {
    local command=$1
    shift
    LC_ALL=C LANG=C bash "$here/cups.sh" "$command" "$state" "$@"
}

passed=0
failed=0
skipped=0

# One case of the driver, alone; it must run and pass. QP_PRINT_PRINTER tells the case which print
# path is set up, so that a case run outside this script refuses instead of passing by chance.
run_case() {
    local name=$1 printer=$2 sample=${3:-$here/sample-page.txt} log="$state/case.log"
    QP_PRINT_PRINTER=$printer QP_PRINT_SAMPLE=$sample \
        timeout 120 "$here/../wine/run.sh" "$driver" --test-suite=print "--test-case=$name" >"$log" 2>&1
    local rc=$?
    cat "$log"
    if [ $rc -ne 0 ] || ! grep -Eq 'test cases: *1 \| *1 passed' "$log"; then
        echo "FAILED: the driver's case (exit code $rc)"
        return 1
    fi
}

pdf_count() { compgen -G "$state/out/*.pdf" | wc -l; }

# After a case that must not print: no job was taken and no PDF made. The program hands a job to
# CUPS before it shows its last notice, so there is nothing to wait for.
expect_no_job() {
    local before=$1 after
    after=$(cups job-count)
    if [ "$after" != "$before" ] || [ "$(pdf_count)" -ne 0 ]; then
        echo "FAILED: a job reached the printer (jobs $before -> $after, PDFs: $(pdf_count))"
        return 1
    fi
}

# After the page was printed: one job, one PDF named after the document, holding the layout.
expect_pdf_of_sample() {
    local sample=$1 shot
    shot=print-$(basename "$sample" .txt)-${QP_LOCALE%%.*}
    cups wait-idle 60 || return 1
    local pdfs=("$state"/out/*.pdf)
    if [ ${#pdfs[@]} -ne 1 ]; then
        echo "FAILED: ${#pdfs[@]} PDFs for one print: ${pdfs[*]}"
        return 1
    fi
    local pdf=${pdfs[0]} info pages title
    cp "$pdf" "$artifacts/$shot.pdf"
    pdftoppm -png -r 40 "$pdf" "$artifacts/$shot" 2>/dev/null || true
    info=$(pdfinfo "$pdf")
    pages=$(sed -n 's/^Pages: *//p' <<<"$info")
    title=$(sed -n 's/^Title: *//p' <<<"$info")
    echo "PDF: $pages pages, title \"$title\"; fonts:"
    pdffonts "$pdf" | sed -n '3,$p'
    if [ "$title" != "Print Job" ]; then
        echo "FAILED: the document is named \"$title\", not \"Print Job\""
        return 1
    fi
    pdftotext -layout "$pdf" "$state/layout.txt" && pdftotext -bbox-layout "$pdf" "$state/bbox.html" || return 1
    "$checker" "$sample" "$pages" "$state/layout.txt" "$state/bbox.html"
}

# The cases, each with the print path it needs.
no_printer() {
    # Wine lists every CUPS queue, so there must be none at all.
    local others
    others=$(lpstat -e 2>/dev/null | tr '\n' ' ')
    if [ -n "$others" ]; then
        echo "SKIPPED: CUPS has printers of its own ($others)"
        return 77
    fi
    run_case "$1" none
}

page_printed() {
    local sample=$here/${2:-sample-page.txt}
    cups clear-out
    run_case "$1" pdf "$sample" && expect_pdf_of_sample "$sample"
}

empty_text_area() {
    cups clear-out
    local before
    before=$(cups job-count)
    run_case "$1" pdf && expect_no_job "$before"
}

job_refused() {
    cups clear-out
    cups refuse
    local before rc
    before=$(cups job-count)
    run_case "$1" refusing
    rc=$?
    cups accept
    [ $rc -eq 0 ] && expect_no_job "$before"
}

outcome() {
    local name=$2
    echo "=== $name"
    "$@"
    case $? in
    0) passed=$((passed + 1)) ;;
    77) skipped=$((skipped + 1)) ;;
    *)
        echo "FAILED: $name"
        failed=$((failed + 1))
        ;;
    esac
}

cups check
rc=$?
[ $rc -eq 0 ] || exit $rc

exec 9>"${TMPDIR:-/tmp}/quillmoor-pagewick-print-suite.lock"
if ! flock -w 240 9; then
    echo "another print suite has held the print path for 4 minutes" >&2
    exit 1
fi

trap 'cups stop >/dev/null' EXIT
trap 'exit 143' TERM INT
cups start
rc=$?
[ $rc -eq 0 ] || exit $rc

printed="the page reaches the default printer as laid out"
if [ ${#samples[@]} -gt 0 ]; then
    cups add-queue || exit 1
    for sample in "${samples[@]}"; do
        echo "--- $sample under $QP_LOCALE"
        outcome page_printed "$printed" "$sample"
    done
else
    outcome no_printer "no printer: nothing is printed and the failure is reported"
    cups add-queue || exit 1
    outcome page_printed "$printed"
    echo "--- sample-unicode.txt"
    outcome page_printed "$printed" sample-unicode.txt
    outcome empty_text_area "an empty text area: nothing to print and no job"
    outcome job_refused "a printer that refuses the job: the failure is reported"
fi

echo "print: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] || exit 1
# A case that did not run has not passed: the suite as a whole is then reported skipped.
[ "$skipped" -eq 0 ] || exit 77
