"""What the Python tests share: the command line to compare with, and small corpora."""

import os
import pathlib
import subprocess

import pytest

SAMPLE = pathlib.Path(__file__).resolve().parents[2] / "data" / "sample"
BOM = b"\xef\xbb\xbf"

# Two reference files and two files to explore of every format, with case differences, a word
# type that only folding joins, and (in formats 2 to 4) word types pandas would read as missing.
FORMATS = {
    0: [
        "The House and the house. Stra\u00dfe of Tom and the end, the end\r\n",
        "the HOUSE of Tom and tom the \u00c9t\u00e9 \u00e9t\u00e9 NA nan\n",
        "house house the Tom tom the House of NA\n",
        "the end the end and the Tom null\n",
    ],
    1: [
        "\u0643\u062a\u0627\u0628 \u0623\u062d\u0645\u062f \u0643\u062a\u0627\u0628 the The\n",
        "\u0625\u062d\u0645\u062f \u0643\u064f\u062a\u0628 the\n",
        "\u0643\u062a\u0627\u0628 \u0643\u062a\u0627\u0628 The\n",
        "\u0627\u062d\u0645\u062f the\n",
    ],
    2: ["The\nthe\nHouse\nhouse\nNA\n\nnan\nan end\n", "the\nHOUSE\nof\nnull\n\n", "house\nNA\nThe\n\n", "an end\nthe\nnull\n"],
    3: ["The house the House of the  end NA ", "the HOUSE of the end nan ", "house house The NA ", "end end the null "],
    4: ["The\thouse\tthe\tHouse\tof\tthe\t\tend\t", "the\tHOUSE\tof\tthe\tend\tNA\t", "house\thouse\tThe\tNA\t", "end\tend\tthe\t"],
    5: ["The\t30\nthe\t20\nhouse\t40\nof\t9\nNA\t3\n", "the\t5\nHouse\t7\nend\t3\n", "house\t12\nthe\t4\nThe\t2\nNA\t1\n", "end\t5\nthe\t1\n"],
}


@pytest.fixture(scope="session")
def cli():
    """Runs termsift-cli with the arguments; returns its standard output as bytes."""
    program = os.environ.get("TERMSIFT_CLI")
    if not program:
        pytest.skip("TERMSIFT_CLI names no termsift-cli to compare with")

    def run(*arguments, cwd=None):
        done = subprocess.run([program, *map(str, arguments)], cwd=cwd, capture_output=True)
        assert done.returncode == 0, done.stderr.decode()
        return done.stdout

    return run


@pytest.fixture
def corpus(tmp_path):
    """Writes the four files of a format; returns (reference names, explore names)."""

    def write(format):
        names = []
        for number, text in enumerate(FORMATS[format]):
            path = tmp_path / f"f{format}-{number}.txt"
            path.write_text(text, encoding="utf-8")
            names.append(str(path))
        return names[:2], names[2:]

    return write


def sample_files():
    return sorted(str(path) for path in SAMPLE.glob("*.txt"))
