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


@pytest.mark.parametrize("arguments", [{"correction": "bonferroni"}, {"measures": ["ll"]}])
def test_statistics_not_available_are_refused(arguments):
    with pytest.raises(ValueError):
        termsift.keywords(sample_files()[:-1], sample_files()[-1:], **arguments)
