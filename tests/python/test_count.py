"""termsift.count, FrequencyList, read_list and merge against termsift-cli count."""

import pickle
import warnings

import pytest

import termsift
from conftest import BOM, FORMATS, sample_files


@pytest.mark.parametrize("ignore_case", [False, True])
@pytest.mark.parametrize("format", sorted(FORMATS))
def test_a_list_is_the_one_the_command_line_writes(format, ignore_case, corpus, cli, tmp_path):
    reference, explore = corpus(format)
    files = reference + explore
    folding = ["--ignore-case"] if ignore_case else []
    expected = cli("count", "--format", format, *folding, *files)

    counted = termsift.count(files, format=format, ignore_case=ignore_case)
    counted.write(tmp_path / "module.list")

    assert (tmp_path / "module.list").read_bytes() == expected
    assert len(counted) == expected.count(b"\r\n")
    assert counted.total == sum(count for _, count in counted)


def test_a_list_reads_words_counts_and_order():
    counted = termsift.count(sample_files())
    pairs = list(counted)
    assert pairs[0][0] == "The"  # the first word of habakkuk.txt, the first file
    assert counted["Jonah"] == 18 and counted["LORD"] > 0 and counted["nowhere-word"] == 0
    assert "Jonah" in counted and "nowhere-word" not in counted and 5 not in counted
    assert len(pairs) == len(counted) and dict(pairs)["Jonah"] == 18
    with pytest.raises(TypeError):
        counted[5]


def test_pandas_keeps_words_that_look_missing(tmp_path):
    words = ["NA", "nan", "null", "", "NaN", "None", "#N/A", "a b"]
    (tmp_path / "lines.txt").write_text("\n".join(words) + "\nNA\n", encoding="utf-8")

    frame = termsift.count([tmp_path / "lines.txt"], format=2).to_pandas()

    assert list(frame.columns) == ["type", "count"]
    # A blank line adds no word type.
    assert frame["type"].tolist() == [word for word in words if word]
    assert not frame["type"].isna().any()
    assert frame["count"].dtype == "int64"
    assert frame["count"].tolist() == [2, 1, 1, 1, 1, 1, 1]


def test_read_list_reads_a_list_as_named_and_warns_of_bad_lines(tmp_path, cli):
    (tmp_path / "list").write_bytes(BOM + b"the\t3\r\nbad\tx\r\nof\t2\r\nthe\t1\r\n")

    with pytest.warns(termsift.PassedOverWarning) as heard:
        read = termsift.read_list(tmp_path / "list")

    assert list(read) == [("the", 4), ("of", 2)]
    assert [str(w.message) for w in heard] == [
        f'Passed over 1 line without a valid count in "{tmp_path / "list"}" (line 2)'
    ]


def test_merge_of_shard_lists_equals_one_count_of_all(tmp_path, cli):
    files = sample_files()
    shards = [files[:3], files[3:4], files[4:]]
    merged = termsift.merge(termsift.count(shard) for shard in shards)
    termsift.count(files).write(tmp_path / "whole.list")
    merged.write(tmp_path / "merged.list")

    for number, shard in enumerate(shards):
        termsift.count(shard).write(tmp_path / f"shard{number}.list")
    expected = cli("count", "--format", "5", *(tmp_path / f"shard{n}.list" for n in range(3)))

    assert (tmp_path / "merged.list").read_bytes() == (tmp_path / "whole.list").read_bytes()
    assert (tmp_path / "merged.list").read_bytes() == expected
    assert list(termsift.merge([])) == []


def test_merge_refuses_a_count_past_the_largest(tmp_path):
    (tmp_path / "big").write_text("word\t9007199254740991\n", encoding="utf-8")
    big = termsift.read_list(tmp_path / "big")
    with pytest.raises(termsift.Error, match='The count of the word type "word" would pass'):
        termsift.merge([big, big])


def test_a_list_pickles_whole(tmp_path):
    text = "tab\there\n\U0001f600\nNA\n\n"
    (tmp_path / "words.txt").write_text(text, encoding="utf-8")
    counted = termsift.count(tmp_path / "words.txt", format=2)
    counted_again = pickle.loads(pickle.dumps(counted))
    expected = [("tab\there", 1), ("\U0001f600", 1), ("NA", 1)]
    assert list(counted_again) == list(counted) == expected
    assert counted_again["\U0001f600"] == 1 and counted_again.total == 3
    assert counted_again["\ud800"] == 0


def test_names_passed_over_warn_and_none_at_all_is_an_error(tmp_path):
    (tmp_path / "a.txt").write_text("one two", encoding="utf-8")
    with pytest.warns(termsift.PassedOverWarning) as heard:
        counted = termsift.count([tmp_path / "a", tmp_path / "gone.txt", tmp_path])
    assert list(counted) == [("one", 1), ("two", 1)]
    assert [str(w.message) for w in heard] == [
        f'Passed over "{tmp_path / "gone.txt"}": no such file',
        f'Passed over "{tmp_path}": a directory',
    ]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with pytest.raises(termsift.Error, match="None of the files to count exists."):
            termsift.count([tmp_path / "gone.txt"])


def test_file_errors_are_os_errors_with_the_programs_message(tmp_path):
    with pytest.raises(FileNotFoundError) as missing:
        termsift.read_list(tmp_path / "gone.list")
    assert isinstance(missing.value, termsift.FileError)
    assert isinstance(missing.value, termsift.Error)
    assert str(missing.value) == f'Cannot open file "{tmp_path / "gone.list"}". No such file or directory'
    assert missing.value.filename == str(tmp_path / "gone.list")

    with pytest.raises(termsift.FileError) as unwritable:
        termsift.count(sample_files()[:1]).write(tmp_path / "no" / "such.list")
    assert unwritable.value.errno == 2
    assert str(unwritable.value).startswith(f'Cannot create file "{tmp_path / "no" / "such.list"}".')
    assert pickle.loads(pickle.dumps(unwritable.value)).args == unwritable.value.args


def test_a_word_a_line_cannot_hold_is_refused(tmp_path):
    (tmp_path / "words.txt").write_text("one\ttwo\n", encoding="utf-8")
    with pytest.raises(termsift.Error, match="holds a TAB, CR or LF"):
        termsift.count(tmp_path / "words.txt", format=2).write(tmp_path / "out.list")
    assert not (tmp_path / "out.list").exists()


@pytest.mark.parametrize(
    "arguments", [{"format": 6}, {"format": -1}, {"format": True}, {"encoding": "no-such-code"}]
)
def test_settings_out_of_range_are_refused(arguments):
    with pytest.raises(ValueError):
        termsift.count(sample_files(), **arguments)


def test_a_chosen_encoding_reads_as_the_command_line_does(tmp_path, cli):
    # Cyrillic in windows-1251 is valid Windows-1252 too: only the chosen encoding reads it right.
    path = tmp_path / "ru.txt"
    path.write_bytes("Мир мир дом\n".encode("cp1251"))
    expected = cli("count", "--encoding", "windows-1251", "--ignore-case", path)

    counted = termsift.count([path], encoding="windows-1251", ignore_case=True)
    counted.write(tmp_path / "module.list")

    assert (tmp_path / "module.list").read_bytes() == expected
    assert list(counted) == [("мир", 2), ("дом", 1)]
    assert "мир" not in termsift.count([path], ignore_case=True)
