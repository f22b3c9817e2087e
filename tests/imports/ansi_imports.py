#!/usr/bin/env python3
"""Lists the ANSI ("...A") functions a program file imports beyond those of a runtime-only program
built with the same compiler and flags, and fails when there is any.
Usage: ansi_imports.py OBJDUMP PROGRAM.exe RUNTIME_ONLY.exe"""
import re
import subprocess
import sys


def imports(objdump, exe):
    """(dll, function) pairs of the file's import table."""
    out = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
    found, dll = set(), None
    for line in out.splitlines():
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            dll = m.group(1).lower()
            continue
        m = re.match(r"\s+[0-9a-f]+\s+\d+\s+(\S+)$", line)
        if dll and m:
            found.add((dll, m.group(1)))
    if not found:
        sys.exit("no imports read from %s" % exe)
    return found


def ansi(pairs):
    """The functions named as Win32 names its ANSI forms: "...A" after a lower-case letter or a
    digit (SendMessageA, lstrcmpiA)."""
    return {(dll, name) for dll, name in pairs if re.search(r"[a-z0-9]A$", name)}


objdump, program, runtime = sys.argv[1:4]
program_ansi = ansi(imports(objdump, program))
runtime_ansi = ansi(imports(objdump, runtime))
extra = sorted(program_ansi - runtime_ansi)
print("the runtime's own: " + ", ".join(name for _, name in sorted(runtime_ansi)))
for dll, name in extra:
    print("FAILED %s imports %s from %s" % (program, name, dll))
if not extra:
    print("no ANSI import of the program's own (%d ANSI imports, all the runtime's)" % len(program_ansi))
sys.exit(1 if extra else 0)
