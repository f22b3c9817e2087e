#!/usr/bin/env python3
"""Reads the data files the "text" cases saved under every locale with Python's csv module, as
another program would: today's form in its code page (a "|" stands for a double quote), every file
of the Unicode form as utf-8-sig, strictly. Each must give the pages the case typed, one column of
20 rows. Usage: csv_check.py ARTEFACTS_DIR"""
import csv
import io
import sys
from pathlib import Path

CODE_PAGES = [1252, 1250, 1251, 1253, 1254, 932, 936, 949, 950]

folder = Path(sys.argv[1])
failures = []
for cp in CODE_PAGES:
    stems = sorted(p.with_suffix("") for p in folder.glob("csv-%d-*.dat" % cp))
    forms = [s.name[len("csv-%d-" % cp):] for s in stems]
    for form in ("todays", "unicode"):
        if form not in forms:
            failures.append("csv-%d-%s: missing (did the text suite of code page %d run?)" % (cp, form, cp))
    for stem in stems:
        data, expected = stem.with_suffix(".dat"), stem.with_suffix(".txt")
        if not expected.exists():
            failures.append("%s: the pages it should hold are missing" % stem.name)
            continue
        pages = expected.read_bytes().decode("utf-8").split("\x1e")
        raw = data.read_bytes()
        unicode = raw.startswith(b"\xef\xbb\xbf")
        if stem.name in ("csv-%d-todays" % cp, "csv-%d-unicode" % cp) and unicode != stem.name.endswith("-unicode"):
            failures.append("%s: written in %s form" % (stem.name, "the Unicode" if unicode else "today's"))
            continue
        try:
            # Strict: a lone byte or a surrogate's three bytes in the Unicode form fail here.
            decoded = raw.decode("utf-8-sig" if unicode else "cp%d" % cp)
        except UnicodeDecodeError as error:
            failures.append("%s: not %s: %s" % (stem.name, "UTF-8" if unicode else "cp%d" % cp, error))
            continue
        rows = list(csv.reader(io.StringIO(decoded, newline="")))
        fields = [row[0] if row else "" for row in rows]
        if not unicode:
            fields = [f.replace("|", '"') for f in fields]
        if fields != pages or any(len(row) > 1 for row in rows):
            failures.append("%s: csv reads %r, the case typed %r" % (stem.name, fields[:3], pages[:3]))
        else:
            print("%s: %d pages as typed" % (stem.name, len(fields)))
for f in failures:
    print("FAILED " + f)
sys.exit(1 if failures else 0)
