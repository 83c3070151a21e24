"""Writes the Arabic text and its Russian translation, one chapter per file and all chapters."""
import json
import pathlib
import sys

source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
for language, name, field in (("ar", "quran.json", "text"), ("ru", "quran_ru.json", "translation")):
    folder = out / f"quran_{language}"
    folder.mkdir(parents=True, exist_ok=True)
    chapters = json.loads((source / name).read_text(encoding="utf-8"))
    texts = []
    for chapter in chapters:
        text = "".join(verse[field] + "\n" for verse in chapter["verses"])
        (folder / f"{chapter['id']:03d}.txt").write_text(text, encoding="utf-8-sig", newline="")
        texts.append(text)
    (out / f"quran_{language}_all.txt").write_text("".join(texts), encoding="utf-8-sig", newline="")
