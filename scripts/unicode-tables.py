#!/usr/bin/env python3
"""Writes the core's Unicode tables from Python's Unicode database:

- core/CaseFoldTable.inc, the letter case that the search ignores;
- core/WideCharTable.inc, the characters that take two columns of a fixed-pitch printout;
- core/LetterTable.h, the characters the label rule counts as letters or digits.

Run it again after a Python with a newer Unicode version, and commit the result:

    python3 scripts/unicode-tables.py

`--check` writes nothing: it makes the tables again and compares them with the committed files
(the test lint.tables). The committed tables name the Unicode version they were made from; a
Python of another version fails the check with a message that says so, since its tables would
differ for that reason alone. Every table is laid out here, as committed, so that the files do not
depend on a formatter being installed.

The case-folding table is Unicode's simple case folding (every character folds to one character): the common
folding where it gives one character, and otherwise the single lower-case letter that the simple
folding takes for characters whose full folding has several (capital sharp s, Greek capitals with
prosgegrammeni). Dotted capital I and dotless small i also fold to i, so that a Turkish word is
found whichever i it was typed with.

The wide characters are those of East Asian width W or F (Chinese, Japanese and Korean characters,
full-width forms, most emoji); ranges are joined across unassigned code points between them.

The letters and digits are the general categories L*, M* (so that accents and vowel signs of a
label's own script pass) and Nd.
"""
import os
import re
import sys
import unicodedata

CORE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core")

BLOCK = 128  # code points per block of the two-stage table
TURKISH_I = {0x130: 0x69, 0x131: 0x69}


def simple_fold(cp):
    if cp in TURKISH_I:
        return TURKISH_I[cp]
    c = chr(cp)
    folded = c.casefold()
    if len(folded) == 1:
        return ord(folded)
    lower = c.lower()
    return ord(lower) if len(lower) == 1 else cp


def scalar_values():
    return (cp for cp in range(0x110000) if not 0xD800 <= cp <= 0xDFFF)


def case_fold_table():
    fold = {cp: simple_fold(cp) for cp in scalar_values()}
    changed = {cp: f for cp, f in fold.items() if f != cp}
    for cp, f in changed.items():
        if fold[f] != f:
            sys.exit(f"U+{cp:04X} folds to U+{f:04X}, which folds again")

    # The scan keeps a letter's forms in room for four (k, K and the Kelvin sign are three).
    members = {}
    for cp, f in changed.items():
        members[f] = members.get(f, 1) + 1
    if max(members.values()) > 4:
        sys.exit("a folded letter has more than four forms")

    # Stage 2 holds distinct blocks of deltas (the first one all zero); stage 1 picks a block for every
    # BLOCK code points up to the last one that folds.
    end = (max(changed) // BLOCK + 1) * BLOCK
    blocks = [tuple([0] * BLOCK)]
    stage1 = []
    for start in range(0, end, BLOCK):
        block = tuple(fold[cp] - cp if cp in fold else 0 for cp in range(start, start + BLOCK))
        if block not in blocks:
            blocks.append(block)
        stage1.append(blocks.index(block))
    if len(blocks) > 256:
        sys.exit("more than 256 distinct blocks")

    # Every character that folds to another, ordered by what it folds to (kVariantFolded) and then by
    # itself (kVariant): the other members of a folded character's class, for the scan.
    variants = sorted((f, cp) for cp, f in changed.items())

    out = []
    out.append(HEADER)
    out.append("// clang-format off")
    out.append(f"constexpr char32_t kFoldEnd = 0x{end:X};")
    out.append(f"constexpr unsigned kFoldBlock = {BLOCK};")
    out.append(f"constexpr unsigned char kFoldStage1[{len(stage1)}] = {{")
    for i in range(0, len(stage1), 32):
        out.append("    " + ",".join(str(v) for v in stage1[i:i + 32]) + ",")
    out.append("};")
    out.append(f"constexpr int kFoldDelta[{len(blocks)}][{BLOCK}] = {{")
    for block in blocks:
        out.append("    {")
        for i in range(0, BLOCK, 16):
            out.append("        " + ",".join(str(v) for v in block[i:i + 16]) + ",")
        out.append("    },")
    out.append("};")
    out.append(f"constexpr char32_t kVariantFolded[{len(variants)}] = {{")
    for i in range(0, len(variants), 12):
        out.append("    " + " ".join(f"0x{f:X}," for f, _ in variants[i:i + 12]))
    out.append("};")
    out.append(f"constexpr char32_t kVariant[{len(variants)}] = {{")
    for i in range(0, len(variants), 12):
        out.append("    " + " ".join(f"0x{cp:X}," for _, cp in variants[i:i + 12]))
    out.append("};")
    out.append("// clang-format on")
    return out


def wide_char_table():
    def wide(cp):
        c = chr(cp)
        return unicodedata.category(c) != "Cn" and unicodedata.east_asian_width(c) in ("W", "F")

    ranges = []
    for cp in scalar_values():
        if not wide(cp):
            continue
        gap = range(ranges[-1][1] + 1, cp) if ranges else None
        if gap is not None and all(unicodedata.category(chr(g)) == "Cn" for g in gap):
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    out = [HEADER, "// clang-format off", f"constexpr WideRange kWideRanges[{len(ranges)}] = {{"]
    for i in range(0, len(ranges), 6):
        out.append("    " + " ".join(f"{{0x{a:X}, 0x{b:X}}}," for a, b in ranges[i:i + 6]))
    out.append("};")
    out.append("// clang-format on")
    return out


def letter_table():
    ranges = []
    for cp in range(0x110000):
        cat = unicodedata.category(chr(cp))
        if cat[0] in "LM" or cat == "Nd":
            if ranges and ranges[-1][1] == cp - 1:
                ranges[-1][1] = cp
            else:
                ranges.append([cp, cp])
    out = [
        HEADER,
        "// The code points the label rule counts as letters or digits (general categories L*, M* and Nd), as",
        "// ranges sorted by their first code point.",
        "#pragma once", "", "#include <cstdint>", "", "namespace qp {", "",
        "struct CodePointRange {", "    std::uint32_t first;", "    std::uint32_t last;", "};", "",
        "inline constexpr CodePointRange kLetterRanges[] = {",
    ]
    # In columns, as wide as the widest range and as many as fit in 120 characters: the layout the
    # project's .clang-format gives such a list.
    items = [f"{{0x{a:X}, 0x{b:X}}}," for a, b in ranges]
    width = max(len(item) for item in items) + 1
    per_line = (120 - 4 + 1) // width
    for i in range(0, len(items), per_line):
        row = items[i:i + per_line]
        out.append("    " + "".join(item.ljust(width) for item in row[:-1]) + row[-1])
    out += ["};", "", "} // namespace qp"]
    return out


HEADER = f"// Generated by scripts/unicode-tables.py from Unicode {unicodedata.unidata_version}; do not edit."


TABLES = {
    "CaseFoldTable.inc": case_fold_table,
    "WideCharTable.inc": wide_char_table,
    "LetterTable.h": letter_table,
}


def text_of(lines):
    return "\n".join(lines) + "\n"


def committed_version(name):
    with open(os.path.join(CORE, name), encoding="ascii") as f:
        found = re.match(r"// Generated by scripts/unicode-tables\.py from Unicode (\S+); do not edit\.", f.readline())
    return found.group(1) if found else None


def check():
    """Makes the tables again and compares them with the committed ones; 0 when they agree."""
    mine = unicodedata.unidata_version
    versions = {name: committed_version(name) for name in TABLES}
    for name, version in versions.items():
        if version is None:
            print(f"core/{name} does not say which Unicode version it was made from")
            return 1
        if version != mine:
            print(f"core/{name} was made from Unicode {version}, but this Python ({sys.version.split()[0]}) has "
                  f"Unicode {mine}: its tables would differ for that reason alone.\n"
                  f"Check with a Python whose unicodedata is Unicode {version}, or make the tables of Unicode "
                  f"{mine} with `python3 scripts/unicode-tables.py`, run the tests and commit them.")
            return 1
    differing = []
    for name, make in TABLES.items():
        with open(os.path.join(CORE, name), encoding="ascii", newline="") as f:
            if f.read() != text_of(make()):
                differing.append(name)
    if differing:
        print("not what scripts/unicode-tables.py makes from Unicode " + mine + ": " +
              ", ".join("core/" + n for n in differing) + "\nRun `python3 scripts/unicode-tables.py` and commit the result.")
        return 1
    print(f"the committed tables are those of Unicode {mine}: " + ", ".join("core/" + n for n in TABLES))
    return 0


def write(name, lines):
    with open(os.path.join(CORE, name), "w", encoding="ascii", newline="\n") as f:
        f.write(text_of(lines))


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if sys.argv[1:]:
        sys.exit("usage: unicode-tables.py [--check]")
    for table, make in TABLES.items():
        write(table, make())
