#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists names in header comments that name nothing in the code.

A name counts when a comment writes it in backticks or calls it ("name(")
or when it is a PascalCase or camelCase word of two parts or more; it must
occur as an identifier somewhere outside comments in the C++ sources.
Exits 1 when any name is stale. Usage: check-comment-names.py [ROOT]
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
folders = ["book", "app", "tools", "tests", "bench"]
sources = [p for f in folders for p in (root / f).rglob("*") if p.suffix in (".h", ".cpp")]

comment = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
string = re.compile(r'"(?:\\.|[^"\\\n])*"')
identifier = re.compile(r"\b[A-Za-z_]\w*\b")

known = set()
for path in sources:
    code = comment.sub(" ", string.sub('""', path.read_text(errors="replace")))
    known.update(identifier.findall(code))

candidates = [
    re.compile(r"`([A-Za-z_]\w*)`"),
    re.compile(r"\b([A-Za-z_]\w*)\((?!s\))"),  # "note(s)" is a plural, not a call
    re.compile(r"\b([A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+)\b"),
    re.compile(r"\b([a-z][a-z0-9]*(?:[A-Z][a-z0-9]*)+)\b"),
]

stale = 0
for path in sorted(p for p in sources if p.suffix == ".h"):
    text = path.read_text(errors="replace")
    for match in comment.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        for pattern in candidates:
            for name in pattern.findall(match.group()):
                if name not in known:
                    print(f"{path.relative_to(root)}:{line}: '{name}' names nothing in the code")
                    stale += 1
sys.exit(1 if stale else 0)
