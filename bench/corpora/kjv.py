"""Writes the King James Bible from `bible -f` output: one file per book, and the whole."""
import pathlib
import re
import sys

source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
(out / "kjv").mkdir(parents=True, exist_ok=True)
books = {}  # keeps the order of the books
for line in source.read_text(encoding="ascii").splitlines():
    match = re.match(r"(\d?[A-Za-z]+)\d+:\d+ (.*)$", line)
    if match:
        books.setdefault(match.group(1), []).append(match.group(2) + "\n")
for number, (book, verses) in enumerate(books.items(), 1):
    (out / "kjv" / f"{number:02d}_{book}.txt").write_text("".join(verses), encoding="utf-8", newline="")
(out / "kjv_all.txt").write_text("".join("".join(v) for v in books.values()), encoding="utf-8", newline="")
