"""Writes the Brown corpus without its tags: one file per source file, per category, and all."""
import pathlib
import re
import sys

source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
(out / "brown").mkdir(parents=True, exist_ok=True)


def untagged(line):
    # Every token is "word/tag"; the tag follows the last slash.
    return " ".join(token.rsplit("/", 1)[0] for token in line.split())


categories = {}
for path in sorted(p for p in source.iterdir() if re.fullmatch(r"c[a-r]\d\d", p.name)):
    lines = (untagged(line) for line in path.read_text(encoding="ascii").splitlines())
    text = "".join(line + "\n" for line in lines if line)
    (out / "brown" / (path.name + ".txt")).write_text(text, encoding="utf-8", newline="")
    categories.setdefault(path.name[1], []).append(text)
for category, texts in sorted(categories.items()):
    (out / f"brown_c{category}.txt").write_text("".join(texts), encoding="utf-8", newline="")
whole = "".join(text for _, texts in sorted(categories.items()) for text in texts)
(out / "brown_all.txt").write_text(whole, encoding="utf-8", newline="")
