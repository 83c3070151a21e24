"""Reads the command line's CSV and XLSX outputs with pandas, as a user would, and checks that
every word type comes back as it was written and every number as the double the file holds.

Usage: pandas_roundtrip.py TERMSIFT_CLI. Exits 77 (skipped) when pandas is not installed."""

import csv
import math
import os
import random
import subprocess
import sys
import tempfile

try:
    import pandas
except ImportError:
    print("pandas is not installed", file=sys.stderr)
    sys.exit(77)

# Word types that pandas, a spreadsheet or a CSV reader might take for something else.
TRICKY = ["NA", "nan", "NaN", "null", "NULL", "None", "N/A", "#N/A", "n/a", "-nan", "1.0",
          "007", "1e5", "TRUE", "False", "inf", "-inf", "a,b", 'say "hi"', "x y", "naïve",
          "日本語", "=1+1", "'quoted'", "1,5"]
MEASURES = "pmw,ll,p,log_ratio,pct_diff,bic,simple_maths"


def frequency_lists():
    """A reference list and a text list of the tricky types and many plain ones."""
    rng = random.Random(18)
    words = TRICKY + ["w%d" % i for i in range(300)]
    reference, text = [], []
    for word in words:
        explored = rng.choice([0, 1, 2, 5, rng.randrange(1, 4000)])
        rest = rng.choice([0, 1, 3, rng.randrange(1, 90000)]) or (0 if explored else 1)
        reference.append("%s\t%d\n" % (word, explored + rest))
        if explored:
            text.append("%s\t%d\n" % (word, explored))
    return "".join(reference), "".join(text), words


def run(cli, folder, *arguments):
    command = [cli, "--reference", "reference.txt", "--explore", "text.txt",
               "--reference-format", "5", "--explore-format", "5", "--contains", "--all",
               "--measures", MEASURES] + list(arguments)
    done = subprocess.run(command, cwd=folder, capture_output=True)
    if done.returncode != 0:
        sys.exit("termsift-cli failed: %s" % done.stderr.decode())


def raw_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def same(a, b):
    return a == b or (math.isnan(a) and math.isnan(b))


def main():
    cli = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        reference, text, words = frequency_lists()
        with open(os.path.join(folder, "reference.txt"), "w", encoding="utf-8") as f:
            f.write(reference)
        with open(os.path.join(folder, "text.txt"), "w", encoding="utf-8") as f:
            f.write(text)

        run(cli, folder, "--output-format", "csv", "--output", "k.csv")
        path = os.path.join(folder, "k.csv")
        # The word types come back as written with keep_default_na=False alone; pandas's
        # faster float parser may miss the last digit, so the numbers are read exactly.
        frame = pandas.read_csv(path, keep_default_na=False, float_precision="round_trip")
        if list(pandas.read_csv(path, keep_default_na=False)["type"]) != list(frame["type"]):
            failures.append("word types differ without float_precision")
        raw = raw_rows(path)
        header, body = raw[0], raw[1:]
        if list(frame.columns) != header:
            failures.append("columns %r" % list(frame.columns))
        if list(frame["type"]) != [row[0] for row in body]:
            failures.append("word types differ from the file's")
        if sorted(frame["type"]) != sorted(words):
            failures.append("word types %r" % sorted(set(frame["type"]) ^ set(words)))
        for name in header[1:]:
            if frame[name].dtype.kind not in "fi":
                failures.append("column %s is %s, not numbers" % (name, frame[name].dtype))
                continue
            column = header.index(name)
            for row, value in zip(body, frame[name]):
                if not same(float(value), float(row[column])):
                    failures.append("%s of %r: %r read as %r" % (name, row[0], row[column], value))

        run(cli, folder, "--output-format", "xlsx", "--output", "k.xlsx")
        sheet = pandas.read_excel(os.path.join(folder, "k.xlsx"), sheet_name="keywords",
                                  keep_default_na=False)
        if list(sheet["type"]) != list(frame["type"]):
            failures.append("the workbook's word types differ from the CSV file's")
        for name in header[1:]:
            for word, got, want in zip(frame["type"], sheet[name], frame[name]):
                got = float(got)  # infinities are the text cells "inf" and "-inf"
                if not (same(got, want) or math.isclose(got, want, rel_tol=1e-15)):
                    failures.append("workbook %s of %r: %r, not %r" % (name, word, got, want))

    for failure in failures[:20]:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
