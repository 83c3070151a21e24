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
    assert sorted(frame["type"]) == ["", "NA", "nan", "null", "word", "x\ty"]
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


@pytest.mark.parametrize("arguments", [{"correction": "bonferroni"}, {"measures": ["ll"]}])
def test_statistics_not_available_are_refused(arguments):
    with pytest.raises(ValueError):
        termsift.keywords(sample_files()[:-1], sample_files()[-1:], **arguments)


def batch_file(data):
    """The blocks of a batch file: {file name: [(word, MR), ...]}, files without rows left out."""
    lines = data[len(BOM) :].decode("utf-8").split("\r\n")[:-1]
    blocks, name = {}, None
    for line in lines:
        if name is None or line == "":
            name = line if line else None
            if name is not None:
                blocks[name] = []
        elif "\t" in line:
            word, mr = line.split("\t")
            blocks[name].append((word, float(mr)))
    return {name: rows for name, rows in blocks.items() if rows}


@pytest.mark.parametrize("contains", [False, True])
def test_batch_rows_are_those_of_the_batch_file(contains, cli, tmp_path):
    files = sample_files()
    reference, explore = files[:5], files[5:] + [str(tmp_path / "gone")]
    options = ["--contains"] if contains else []
    cli("--reference", *reference, "--explore", *explore, "--batch", "--all", *options,
        "--output", tmp_path / "batch.txt", "--decimal-separator", ".")
    expected = batch_file((tmp_path / "batch.txt").read_bytes())

    with pytest.warns(termsift.PassedOverWarning) as heard:
        frame = termsift.batch(reference, explore, all=True, contains=contains)

    assert list(frame.columns) == [
        "file", "type", "mr", "freq_reference", "freq_text", "lcl", "ucl",
        "total_reference", "total_text",
    ]
    assert list(dict.fromkeys(frame["file"])) == list(expected)
    for name, rows in expected.items():
        block = frame[frame["file"] == name]
        assert block["type"].tolist() == [word for word, _ in rows]
        assert block["mr"].tolist() == pytest.approx([mr for _, mr in rows], rel=1e-14)
    assert any("No data to process." in str(w.message) for w in heard)


def test_batch_totals_grow_as_files_are_added_to_the_reference():
    files = sample_files()
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        frame = termsift.batch(files[:5], files[5:7])
    totals = frame.groupby("file", sort=False)[["total_reference", "total_text"]].first()
    first, second = totals.iloc[0], totals.iloc[1]
    assert second["total_reference"] == first["total_reference"] + second["total_text"]
