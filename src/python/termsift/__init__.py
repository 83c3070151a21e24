"""Termsift from Python: word counts and keywords of corpora, as pandas data frames.

The same core as the program and `termsift-cli`: the same counting (file-list tidying, the six
formats, case folding), the same frequency lists, byte for byte, and the same keyword runs
(hypergeometric confidence limits, Minimal Ratio).

    import termsift
    fl = termsift.count(["a.txt", "b.txt"])          # a FrequencyList
    fl.write("ab.list")                               # as `termsift-cli count --output ab.list`
    df = termsift.keywords(fl, ["jonah.txt"])         # one row per word type, largest MR first
    rows = termsift.batch(fl, ["jonah.txt", "ruth.txt"], measures=["ll"])  # a "file" column

Files are named by str, bytes or os.PathLike; a single name is a list of one. Names that are no
file are passed over with a PassedOverWarning, as the program passes them over; errors raise
termsift.Error (a FileError, which is also an OSError, where a file is the cause). Counting and
computing run without the interpreter lock, so threads and Dask workers run them in parallel.
termsift.dask counts lists of files on a Dask cluster.
"""

import math as _math
import os as _os
import warnings as _warnings

from termsift._errors import (
    Error,
    FileError,
    PassedOverWarning,
    RunWarning,
)
from termsift._termsift import FrequencyList
from termsift import _termsift

__all__ = [
    "Error",
    "FileError",
    "FrequencyList",
    "PassedOverWarning",
    "RunWarning",
    "batch",
    "count",
    "keywords",
    "merge",
    "read_list",
]

def _file_list(files):
    """The names as the core takes them: bytes, one a file."""
    if isinstance(files, (str, bytes, _os.PathLike)):
        files = [files]
    return [_os.fsencode(name) for name in files]


def _check_format(name, format):
    if not isinstance(format, int) or isinstance(format, bool) or not 0 <= format <= 5:
        raise ValueError(f"{name} is a format from 0 to 5, not {format!r}")


def _check_encoding(encoding):
    """Raises ValueError unless encoding is "auto" or a name ICU's converters know."""
    if not isinstance(encoding, str):
        raise TypeError(f"an encoding is named by a str, not {type(encoding).__name__}")
    _termsift._check_encoding(encoding)


def _warn(messages, category, stacklevel):
    for message in messages:
        _warnings.warn(message, category, stacklevel=stacklevel + 1)


def _count_files(files, format, ignore_case, encoding):
    """The list, the messages of what was passed over, and how many files were counted."""
    _check_format("format", format)
    _check_encoding(encoding)
    return _termsift._count(_file_list(files), format, not ignore_case, encoding)


def count(files, format=0, ignore_case=False, encoding="auto"):
    """Counts the word types of the files as `termsift-cli count` does and returns a FrequencyList.

    files: file names in order (a name without an extension gets ".txt", as in the program).
    format: 0 running text, 1 Arabic running text, 2 one word per line, 3 words delimited by
    spaces, 4 by tabs, 5 frequency lists (their counts are added up: a merge of shard lists).
    ignore_case: fold letter case while reading (formats 0 to 4).
    encoding: "auto" (by byte-order mark; otherwise UTF-8 when valid, Windows-1252 else for
    running text), or the name of an encoding every file is read in ("windows-1251", "KOI8-R",
    "utf-16le", any name ICU knows), as `--encoding` of `termsift-cli count`.

    Every name passed over gives a PassedOverWarning; when no listed file exists, Error.
    """
    table, passed_over, counted = _count_files(files, format, ignore_case, encoding)
    _warn(passed_over, PassedOverWarning, 2)
    if counted == 0:
        raise Error("None of the files to count exists.")
    return table


def read_list(path):
    """Reads one frequency list file (format 5, "word TAB count" lines) as it is named.

    Lines without a valid count are passed over with a PassedOverWarning, as the program does;
    a file that cannot be read raises a FileError (FileNotFoundError for a missing one).
    """
    table, passed_over = _termsift._read_list(_os.fsencode(path))
    _warn(passed_over, PassedOverWarning, 2)
    return table


def merge(lists):
    """Adds up frequency lists in the given order, as `termsift-cli count --format 5` merges the
    lists of consecutive shards: written, the result equals the list of all the shards' files
    counted at once, byte for byte. A count past 2^53 - 1 raises Error."""
    lists = list(lists)
    for item in lists:
        if not isinstance(item, FrequencyList):
            raise TypeError(f"merge takes FrequencyList objects, not {type(item).__name__}")
    return _termsift._merge(lists)


def _run_input(name, value):
    if isinstance(value, FrequencyList):
        return value
    files = _file_list(value)
    if not files:
        raise ValueError(f"{name} names no file")
    return files


def _level_text(level):
    if isinstance(level, bool):
        raise TypeError("level is a number, not a bool")
    return level if isinstance(level, str) else repr(level)


def _statistics(correction, measures, smoothing):
    """The correction's and the measures' names as the core takes them (a str is one measure)."""
    if correction not in _termsift.CORRECTIONS:
        raise ValueError(
            f"correction is one of {', '.join(_termsift.CORRECTIONS)}, not {correction!r}"
        )
    measures = [measures] if isinstance(measures, str) else list(measures)
    for measure in measures:
        if measure not in _termsift.MEASURES:
            raise ValueError(f"measures are among {', '.join(_termsift.MEASURES)}, not {measure!r}")
    if isinstance(smoothing, bool) or not isinstance(smoothing, (int, float)):
        raise TypeError(f"smoothing is a number, not {smoothing!r}")
    if not (_math.isfinite(smoothing) and smoothing > 0):
        raise ValueError(f"smoothing is a number above 0, not {smoothing!r}")
    return correction, measures, float(smoothing)


_TEXT_COLUMNS = ("file", "type")
_COUNT_COLUMNS = ("freq_reference", "freq_text", "lcl", "ucl", "total_reference", "total_text")


def _run(reference, explore, batch, reference_format, explore_format, level, all, contains,
         ignore_case, correction, measures, smoothing, reference_encoding, explore_encoding):
    """Runs the core; returns the rows as a DataFrame with the CSV export's columns, and the
    totals of an interactive run."""
    import pandas

    for name, format in (("reference_format", reference_format), ("explore_format", explore_format)):
        _check_format(name, format)
    _check_encoding(reference_encoding)
    _check_encoding(explore_encoding)
    columns, (passed_over, messages), totals = _termsift._run(
        _run_input("reference", reference),
        explore,
        batch,
        reference_format,
        explore_format,
        _level_text(level),
        bool(all),
        bool(contains),
        not ignore_case,
        *_statistics(correction, measures, smoothing),
        reference_encoding,
        explore_encoding,
    )
    _warn(passed_over, PassedOverWarning, 3)
    _warn(messages, RunWarning, 3)
    frame = pandas.DataFrame(columns)
    if frame.empty:
        # Without rows, the columns still have the types rows would give them.
        frame = frame.astype(
            {
                name: object
                if name in _TEXT_COLUMNS
                else "int64"
                if name in _COUNT_COLUMNS
                else "float64"
                for name in frame.columns
            }
        )
    return frame, totals


_RUN_SETTINGS = """reference is a list of file names (read in reference_format) or a FrequencyList; level is the
    confidence level in per cent; all reports every word type, not only the positive keywords;
    contains says that the reference corpus holds the texts to explore already; ignore_case
    folds letter case while reading. correction ("none", "bonferroni" or "sidak") corrects the
    level for the number of word types of the text to explore; measures adds the columns of
    measures ("pmw", "ll", "p", "log_ratio", "pct_diff", "bic", "simple_maths", and the
    registry's others: termsift._termsift.MEASURES), a list or one name; smoothing is the S of
    simple maths; reference_encoding and explore_encoding name the encoding each list's files
    are read in, as count's encoding (a FrequencyList is read already)."""


def keywords(
    reference,
    explore,
    reference_format=0,
    explore_format=0,
    level=95,
    all=False,
    contains=False,
    ignore_case=False,
    correction="none",
    measures=(),
    smoothing=1.0,
    reference_encoding="auto",
    explore_encoding="auto",
):
    """The keywords of a text to explore against a reference corpus, as a pandas DataFrame.

    The run of `termsift-cli --reference ... --explore ...` with the same settings: explore is a
    list of file names (read in explore_format, together one text) or a FrequencyList;
    {settings}

    One row per word type in the order of the result file (largest MR first), with the columns
    of the CSV export: type (str, always as it was), mr, freq_reference (in the reference corpus
    without the text), freq_text, lcl and ucl (the confidence limits), then the measures'
    columns; the token totals are in df.attrs["total_reference"] and df.attrs["total_text"]. A
    run with nothing to report (no data, a text to explore larger than the reference) raises
    Error with the program's message.
    """
    frame, totals = _run(reference, _run_input("explore", explore), False, reference_format,
                         explore_format, level, all, contains, ignore_case, correction, measures,
                         smoothing, reference_encoding, explore_encoding)
    frame = frame.drop(columns=["total_reference", "total_text"])
    frame.attrs["total_reference"], frame.attrs["total_text"] = totals
    return frame


def batch(
    reference,
    explore,
    reference_format=0,
    explore_format=0,
    level=95,
    all=False,
    contains=False,
    ignore_case=False,
    correction="none",
    measures=(),
    smoothing=1.0,
    reference_encoding="auto",
    explore_encoding="auto",
):
    """The keywords of every file to explore on its own against the reference corpus, as one
    pandas DataFrame: the run of `termsift-cli --batch --output-format csv` with the same settings.

    explore is a list of file names, each a text of its own (read in explore_format);
    {settings}

    The rows of every file that got keywords, the files in the order given and each file's rows
    as keywords() orders them, with the columns of the batch CSV: file (its name as the batch
    file writes it), type, mr, freq_reference, freq_text, lcl, ucl, total_reference, total_text
    (the totals of that file's run), then the measures' columns. A file without data has no rows;
    when no file got keywords, Error.
    """
    if isinstance(explore, FrequencyList):
        raise TypeError("batch explores files, each a text of its own, not a FrequencyList")
    files = _file_list(explore)
    if not files:
        raise ValueError("explore names no file")
    frame, _ = _run(reference, files, True, reference_format, explore_format, level, all, contains,
                    ignore_case, correction, measures, smoothing, reference_encoding,
                    explore_encoding)
    return frame


keywords.__doc__ = keywords.__doc__.format(settings=_RUN_SETTINGS)
batch.__doc__ = batch.__doc__.format(settings=_RUN_SETTINGS)
