#!/usr/bin/env python3
"""Reads the data files the "text" cases saved under every locale with Python's csv module, as
another program would: today's form in its code page (a "|" stands for a double quote), the Unicode
form as utf-8-sig. Each must give the pages the case typed. Usage: csv_check.py ARTEFACTS_DIR"""
import csv
import io
import sys
from pathlib import Path

CODE_PAGES = [1252, 1250, 1251, 1253, 1254, 932, 936, 949, 950]

folder = Path(sys.argv[1])
failures = []
for cp in CODE_PAGES:
    for form in ("todays", "unicode"):
        stem = folder / ("csv-%d-%s" % (cp, form))
        data, expected = stem.with_suffix(".dat"), stem.with_suffix(".txt")
        if not data.exists() or not expected.exists():
            failures.append("%s: missing (did the text suite of code page %d run?)" % (stem.name, cp))
            continue
        pages = expected.read_bytes().decode("utf-8").split("\x1e")
        encoding = "utf-8-sig" if form == "unicode" else "cp%d" % cp
        rows = list(csv.reader(io.StringIO(data.read_bytes().decode(encoding), newline="")))
        fields = [row[0] if row else "" for row in rows]
        if form == "todays":
            fields = [f.replace("|", '"') for f in fields]
        if fields != pages:
            failures.append("%s: csv reads %r, the case typed %r" % (stem.name, fields[:3], pages[:3]))
        else:
            print("%s: %d pages as typed" % (stem.name, len(fields)))
for f in failures:
    print("FAILED " + f)
sys.exit(1 if failures else 0)
