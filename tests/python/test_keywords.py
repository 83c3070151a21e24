"""termsift.keywords and termsift.batch against the runs of termsift-cli."""

import warnings

import pytest

import termsift
from conftest import BOM, sample_files

PICTURES = str.maketrans({"\u2409": "\t", "\u240a": "\n", "\u240d": "\r"})


def result_file(data):
    """The totals and rows of a result file: (N, n, [(word, MR, F, FSub, LCL, UCL), ...])."""
    assert data.startswith(BOM)
    lines = data[len(BOM) :].decode("utf-8").split("\r\n")[:-1]
    rows = []
    for line in lines[3:]:
        word, mr, *counts = line.split("\t")
        rows.append((word.translate(PICTURES), float(mr), *map(int, counts)))
    return int(lines[0]), int(lines[1]), rows


def assert_same_rows(frame, rows):
    assert list(frame.columns[:6]) == ["type", "mr", "freq_reference", "freq_text", "lcl", "ucl"]
    assert frame["type"].tolist() == [row[0] for row in rows]
    assert frame["mr"].tolist() == pytest.approx([row[1] for row in rows], rel=1e-14)
    for column, at in (("freq_reference", 2), ("freq_text", 3), ("lcl", 4), ("ucl", 5)):
        assert frame[column].tolist() == [row[at] for row in rows], column


RUNS = [
    (format, options)
    for format in range(6)
    for options in ({}, {"ignore_case": True}, {"all": True, "contains": False, "level": 99})
] + [(0, {"contains": True, "all": True, "level": "99.5"})]


@pytest.mark.parametrize("format,options", RUNS)
def test_keywords_are_the_rows_of_the_result_file(format, options, corpus, cli):
    reference, explore = corpus(format)
    if options.get("contains"):
        reference = reference + explore
    arguments = ["--reference", *reference, "--explore", *explore, "--decimal-separator", "."]
    arguments += ["--reference-format", format, "--explore-format", format]
    arguments += ["--ignore-case"] if options.get("ignore_case") else []
    arguments += ["--all"] if options.get("all") else []
    arguments += ["--contains"] if options.get("contains") else []
    arguments += ["--level", options["level"]] if "level" in options else []
    N, n, rows = result_file(cli(*arguments))

    frame = termsift.keywords(
        reference, explore, reference_format=format, explore_format=format, **options
    )

    assert_same_rows(frame, rows)
    assert (frame.attrs["total_reference"], frame.attrs["total_text"]) == (N, n)


def test_frequency_lists_stand_in_for_their_files():
    files = sample_files()
    reference, explore = files[:-1], files[-1:]
    from_files = termsift.keywords(reference, explore, all=True)
    from_lists = termsift.keywords(termsift.count(reference), termsift.count(explore), all=True)
    assert from_lists.equals(from_files)
    assert from_lists.attrs == from_files.attrs


def test_word_types_come_back_as_they_were(tmp_path):
    (tmp_path / "r.txt").write_text("NA\nnan\nnull\n\nx\ty\nword\n" * 3, encoding="utf-8")
    (tmp_path / "e.txt").write_text("NA\nNA\nnull\n\nx\ty\n", encoding="utf-8")
    frame = termsift.keywords([tmp_path / "r.txt"], [tmp_path / "e.txt"], 2, 2, all=True)
    assert sorted(frame["type"]) == ["NA", "nan", "null", "word", "x\ty"]
    assert not frame["type"].isna().any()


def test_a_run_without_data_raises_the_programs_message(tmp_path):
    (tmp_path / "one.txt").write_text("same same same", encoding="utf-8")
    (tmp_path / "two.txt").write_text("same other", encoding="utf-8")
    with pytest.raises(
        termsift.Error, match="No data to process. Perhaps the input is in unexpected formating."
    ):
        termsift.keywords(sample_files(), [tmp_path / "one.txt"])
    with pytest.raises(termsift.Error, match="The text to explore is larger than the reference"):
        termsift.keywords([tmp_path / "two.txt"], sample_files(), contains=True)


def test_a_level_that_is_no_number_warns_and_runs_at_95():
    files = sample_files()
    with pytest.warns(termsift.RunWarning):
        odd = termsift.keywords(files[:-1], files[-1:], level="high")
    assert odd.equals(termsift.keywords(files[:-1], files[-1:]))


def csv_frame(data):
    """A CSV export of termsift-cli read back exactly: words as they were, numbers as written."""
    import io

    import pandas

    frame = pandas.read_csv(
        io.BytesIO(data),
        dtype={"file": str, "type": str, **{name: "float64" for name in ("mr", *MEASURE_COLUMNS)}},
        keep_default_na=False,
        na_values={name: ["nan"] for name in ("mr", *MEASURE_COLUMNS)},
        float_precision="round_trip",
    )
    return frame


MEASURE_COLUMNS = ("pmw_reference", "pmw_text", "ll", "p_ll", "log_ratio", "pct_diff", "bic",
                   "simple_maths")
ALL_MEASURES = ("pmw", "ll", "p", "log_ratio", "pct_diff", "bic", "simple_maths")
STATISTICS = [
    ({"measures": ("ll", "log_ratio")}, ["--measures", "ll,log_ratio"]),
    ({"measures": ["log_ratio", "ll", "ll"], "correction": "bonferroni"},
     ["--measures", "log_ratio,ll,ll", "--correction", "bonferroni"]),
    ({"measures": ALL_MEASURES, "smoothing": 2.5, "correction": "sidak", "all": True},
     ["--measures", ",".join(ALL_MEASURES), "--smoothing", "2.5", "--correction", "sidak", "--all"]),
]


@pytest.mark.parametrize("options,arguments", STATISTICS)
def test_measures_and_corrections_are_the_columns_of_the_csv_export(options, arguments, cli):
    files = sample_files()
    expected = csv_frame(
        cli("--reference", *files[:-1], "--explore", files[-1], "--output-format", "csv",
            *arguments)
    )
    frame = termsift.keywords(files[:-1], files[-1:], **options)
    assert (frame.attrs["total_reference"], frame.attrs["total_text"]) == (
        expected["total_reference"][0],
        expected["total_text"][0],
    )
    expected = expected.drop(columns=["total_reference", "total_text"])
    assert list(frame.columns) == list(expected.columns)
    pandas_testing().assert_frame_equal(frame, expected, check_exact=True)


@pytest.mark.parametrize("options,arguments", [({}, [])] + STATISTICS)
def test_a_batch_is_the_batch_csv_export(options, arguments, cli, tmp_path):
    files = sample_files()
    explore = [*files[-3:], tmp_path / "missing.txt"]
    cli(
        "--batch", "--reference", *files[:-3], "--explore", *explore, "--output-format", "csv",
        "--output", tmp_path / "batch.csv", *arguments,
    )
    expected = csv_frame((tmp_path / "batch.csv").read_bytes())
    with pytest.warns(termsift.PassedOverWarning, match="missing"):
        frame = termsift.batch(files[:-3], explore, **options)
    assert frame["file"].nunique() == 3
    pandas_testing().assert_frame_equal(frame, expected, check_exact=True)


def test_a_batch_without_keywords_raises_the_programs_message(tmp_path):
    (tmp_path / "one.txt").write_text("same same same", encoding="utf-8")
    with pytest.raises(termsift.Error, match="No file to explore got keywords."):
        termsift.batch(sample_files(), [tmp_path / "one.txt"])


def test_a_batch_explores_files_only():
    files = sample_files()
    with pytest.raises(TypeError):
        termsift.batch(files[:-1], termsift.count(files[-1:]))


@pytest.mark.parametrize(
    "arguments",
    [{"correction": "holm"}, {"measures": ["nope"]}, {"measures": "l"}, {"smoothing": 0},
     {"smoothing": float("nan")}, {"reference_encoding": "no-such-code"},
     {"explore_encoding": "no-such-code"}],
)
def test_unknown_statistics_are_refused(arguments):
    with pytest.raises(ValueError):
        termsift.keywords(sample_files()[:-1], sample_files()[-1:], **arguments)
    with pytest.raises(ValueError):
        termsift.batch(sample_files()[:-1], sample_files()[-1:], **arguments)


def test_each_list_is_read_in_its_own_encoding(tmp_path, cli):
    reference = tmp_path / "reference.txt"
    explore = tmp_path / "explore.txt"
    mir, dom = "\u043c\u0438\u0440", "\u0434\u043e\u043c"
    reference.write_bytes(f"{mir} {dom} {dom}\n".encode("koi8_r") * 40)
    explore.write_bytes(f"{mir} {mir} {dom}\n".encode("cp1251") * 9)
    arguments = ["--reference-encoding", "KOI8-R", "--explore-encoding", "windows-1251", "--all"]
    N, n, rows = result_file(
        cli("--reference", reference, "--explore", explore, "--decimal-separator", ".", *arguments)
    )

    frame = termsift.keywords([reference], [explore], all=True, reference_encoding="KOI8-R",
                              explore_encoding="windows-1251")

    assert_same_rows(frame, rows)
    assert frame["type"].tolist()[0] == mir
    assert (frame.attrs["total_reference"], frame.attrs["total_text"]) == (N, n) == (147, 27)


def pandas_testing():
    import pandas.testing

    return pandas.testing
