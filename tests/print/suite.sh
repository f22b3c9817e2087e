#!/usr/bin/env bash
# The print suite: runs each case of the end-to-end driver's "print" suite against the print path it
# needs (no printer at all, a cups-pdf queue, a queue that refuses jobs) and checks what reached the
# queue: the PDF of a printed page against the layout, no job at all where nothing is to be printed.
#
#   suite.sh DRIVER.exe PDF_CHECK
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
sample="$here/sample-page.txt"
mkdir -p "$state" "$artifacts"

cups() {
    local command=$1
    shift
    bash "$here/cups.sh" "$command" "$state" "$@"
}

passed=0
failed=0
skipped=0
fail() {
    echo "FAILED: $*"
    failed=$((failed + 1))
}

# One case of the driver, alone; it must run and pass. QP_PRINT_PRINTER tells the case which print
# path is set up, so that a case run outside this script refuses instead of passing by chance.
run_case() {
    local name=$1 printer=$2 log="$state/case.log"
    echo "=== $name (printer: $printer)"
    QP_PRINT_PRINTER=$printer QP_PRINT_SAMPLE=$sample \
        timeout 120 "$here/../wine/run.sh" "$driver" --test-suite=print "--test-case=$name" >"$log" 2>&1
    local rc=$?
    cat "$log"
    if [ $rc -ne 0 ] || ! grep -Eq 'test cases: *1 \| *1 passed' "$log"; then
        fail "$name (driver exit code $rc)"
        return 1
    fi
}

pdf_count() { compgen -G "$state/out/*.pdf" | wc -l; }

# After a case that must not print: no job was taken and no PDF made. The job is handed to CUPS
# before the program's last message box shows, so there is nothing to wait for.
expect_no_job() {
    local before=$1 name=$2
    local after
    after=$(cups job-count)
    if [ "$after" != "$before" ] || [ "$(pdf_count)" -ne 0 ]; then
        fail "$name: a job reached the printer (jobs $before -> $after, PDFs: $(pdf_count))"
        return 1
    fi
}

# After the page was printed: one job, one PDF named after the document, holding the layout.
check_pdf() {
    local name=$1
    if ! cups wait-idle 60; then
        fail "$name: no PDF"
        return 1
    fi
    local pdfs=("$state"/out/*.pdf)
    if [ ${#pdfs[@]} -ne 1 ]; then
        fail "$name: ${#pdfs[@]} PDFs for one print: ${pdfs[*]}"
        return 1
    fi
    local pdf=${pdfs[0]}
    cp "$pdf" "$artifacts/print-sample-page.pdf"
    pdftoppm -png -r 40 "$pdf" "$artifacts/print-sample-page" 2>/dev/null || true
    local info pages title
    info=$(pdfinfo "$pdf")
    pages=$(sed -n 's/^Pages: *//p' <<<"$info")
    title=$(sed -n 's/^Title: *//p' <<<"$info")
    echo "PDF: $pages pages, title \"$title\"; fonts:"
    pdffonts "$pdf" | sed -n '3,$p'
    [ "$title" = "Print Job" ] || fail "$name: the document is named \"$title\", not \"Print Job\""
    pdftotext -layout "$pdf" "$state/layout.txt" && pdftotext -bbox-layout "$pdf" "$state/bbox.html" ||
        { fail "$name: pdftotext could not read the PDF"; return 1; }
    "$checker" "$sample" "$pages" "$state/layout.txt" "$state/bbox.html" || fail "$name: the PDF differs from the layout"
}

tally() {
    if [ "$failed" -gt "$1" ]; then return; fi
    passed=$((passed + 1))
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

# No printer at all: Wine sees the CUPS queues, so there must be none.
name="no printer: nothing is printed and the failure is reported"
others=$(lpstat -e 2>/dev/null | tr '\n' ' ')
if [ -n "$others" ]; then
    echo "SKIPPED: $name: CUPS has printers of its own ($others)"
    skipped=$((skipped + 1))
else
    f=$failed
    run_case "$name" none
    tally "$f"
fi

cups add-queue || exit 1

name="the page reaches the default printer as laid out"
f=$failed
run_case "$name" pdf && check_pdf "$name"
tally "$f"

name="an empty text area: nothing to print and no job"
cups clear-out
before=$(cups job-count)
f=$failed
run_case "$name" pdf && expect_no_job "$before" "$name"
tally "$f"

name="a printer that refuses the job: the failure is reported"
cups clear-out
cups refuse
before=$(cups job-count)
f=$failed
run_case "$name" refusing && expect_no_job "$before" "$name"
tally "$f"
cups accept

echo "print: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
