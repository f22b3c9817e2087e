#!/usr/bin/env python3
"""lint.tidy: clang-tidy's checks of the committed .clang-tidy over every C++ source file of the tree.

Usage: tidy.py SOURCE_ROOT WINDOWS_BUILD FUZZ_BUILD NATIVE_BUILD

Each source file is checked with the compile commands of the build that compiles it: the Windows
build (MinGW-w64) for most, the fuzz build for the fuzz targets. A file with a `_WIN32` branch that
the native build compiles too is checked in both builds. The headers of the tree are checked
through the files that include them. A source file no build compiles fails the test, so that no
file goes unchecked.

clang-tidy is Debian's clang; for the MinGW build it is told the target and given the C++ headers
of the MinGW g++ that the build uses (clang does not find them itself beside the Debian
"12-posix" folder names).
"""
import json
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

HEADER_DIRS = "bench|controls|core|platform|shell|tests|windows"


def tracked_sources(root):
    here = os.path.dirname(os.path.abspath(__file__))
    script = f'. "{here}/sources.sh"; cpp_sources "$1" "*.cpp"'
    out = subprocess.run(["bash", "-c", script, "-", root], check=True, capture_output=True, text=True).stdout
    return [os.path.join(root, line) for line in out.split()]


def database(build):
    path = os.path.join(build, "compile_commands.json")
    if not build or not os.path.exists(path):
        return None
    with open(path) as f:
        entries = json.load(f)
    return {os.path.realpath(e["file"]): e for e in entries}


def compiler_of(entry):
    if "arguments" in entry:
        return entry["arguments"][0]
    return entry["command"].split()[0]


def mingw_arguments(compiler):
    """The target and the C++ include folders of the MinGW g++ that the Windows build uses."""
    probe = subprocess.run([compiler, "-xc++", "-E", "-v", "-"], input="", capture_output=True, text=True)
    folders, inside = [], False
    for line in probe.stderr.splitlines():
        if line.startswith("#include <...> search starts here"):
            inside = True
        elif line.startswith("End of search list"):
            inside = False
        elif inside and "/c++" in line:
            folders.append(os.path.normpath(line.strip()))
    if not folders:
        sys.exit(f"lint.tidy: {compiler} names no C++ include folder")
    target = subprocess.run([compiler, "-dumpmachine"], capture_output=True, text=True).stdout.strip()
    args = [f"--target={target}", "-nostdinc++"] + [f"-isystem{d}" for d in folders]
    return args


def main():
    root, windows, fuzz, native = (os.path.realpath(a) if a else "" for a in sys.argv[1:5])
    builds = []  # (name, database, extra compiler arguments)
    win_db = database(windows)
    if win_db is None:
        sys.exit(f"lint.tidy: no compile_commands.json in the Windows build {windows}")
    builds.append(("windows", windows, win_db, mingw_arguments(compiler_of(next(iter(win_db.values()))))))
    for name, build in (("fuzz", fuzz), ("native", native)):
        db = database(build)
        if db is None:
            sys.exit(f"lint.tidy: no compile_commands.json in the {name} build {build}")
        builds.append((name, build, db, []))

    jobs = []
    unchecked = []
    for source in tracked_sources(root):
        real = os.path.realpath(source)
        chosen = [b for b in builds if real in b[2]]
        if not chosen:
            unchecked.append(os.path.relpath(source, root))
            continue
        jobs.append((chosen[0], source))
        with open(source, encoding="utf-8", errors="replace") as f:
            if "_WIN32" in f.read() and chosen[0][0] == "windows":
                jobs += [(b, source) for b in chosen[1:] if b[0] == "native"]
    if unchecked:
        sys.exit("lint.tidy: no build compiles these files, so nothing checks them:\n  " + "\n  ".join(unchecked))

    header_filter = "^" + re.escape(root) + "/(" + HEADER_DIRS + ")/"

    def run(job):
        (name, build, _, extra), source = job
        command = ["clang-tidy", "--quiet", "-p", build, f"--header-filter={header_filter}",
                   "--extra-arg=-Wno-unknown-warning-option", "--extra-arg=-w"]
        command += [f"--extra-arg={a}" for a in extra] + [source]
        done = subprocess.run(command, capture_output=True, text=True)
        report = "\n".join(l for l in done.stdout.splitlines() if l.strip())
        return source, name, done.returncode, report

    started = time.monotonic()
    workers = int(os.environ.get("QP_JOBS") or len(os.sched_getaffinity(0)) or 2)
    failed = 0
    with ThreadPoolExecutor(max_workers=workers) as pool:
        for source, name, code, report in pool.map(run, jobs):
            if code != 0 or report:
                failed += 1
                print(f"--- {os.path.relpath(source, root)} ({name} build)")
                print(report or "(clang-tidy failed without a message)")
    seconds = time.monotonic() - started
    files = len({s for _, s in jobs})
    if failed:
        print(f"lint.tidy: {failed} of {len(jobs)} runs found something ({seconds:.0f} s)")
        return 1
    print(f"lint.tidy: {files} files ({len(jobs)} runs, {workers} at a time) pass .clang-tidy in {seconds:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
