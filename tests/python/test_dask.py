"""termsift.dask.count on a LocalCluster of two worker processes against termsift.count."""

import warnings

import pytest

distributed = pytest.importorskip("distributed")

import termsift  # noqa: E402
import termsift.dask  # noqa: E402


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None
    )
    with distributed.Client(cluster) as connected:
        yield connected
    cluster.close()


@pytest.fixture(scope="module")
def small_files(tmp_path_factory):
    """2,000 small files whose word types first occur in different files, some in many."""
    folder = tmp_path_factory.mktemp("small")
    names = []
    for number in range(2000):
        path = folder / f"{number:04d}.txt"
        path.write_text(f"w{number % 97} common w{number} W{number % 13} w{number * 7 % 2000}\n")
        names.append(str(path))
    return names


def test_a_cluster_count_equals_one_count(client, small_files, tmp_path):
    files = small_files[:1000] + [str(tmp_path / "gone.txt")] + small_files[1000:]
    with pytest.warns(termsift.PassedOverWarning) as heard_once:
        once = termsift.count(files, ignore_case=True)
    with pytest.warns(termsift.PassedOverWarning) as heard_on_cluster:
        on_cluster = termsift.dask.count(files, client=client, files_per_shard=64, ignore_case=True)

    once.write(tmp_path / "once.list")
    on_cluster.write(tmp_path / "cluster.list")
    assert (tmp_path / "cluster.list").read_bytes() == (tmp_path / "once.list").read_bytes()
    assert [str(w.message) for w in heard_on_cluster] == [str(w.message) for w in heard_once]


def test_an_error_on_a_worker_names_the_file(client, small_files, tmp_path):
    (tmp_path / "big.txt").write_text("word\t9007199254740991\nword\t1\n", encoding="utf-8")
    files = small_files[:10] + [str(tmp_path / "big.txt")]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with pytest.raises(termsift.Error) as raised:
            termsift.dask.count(files, client=client, files_per_shard=4, format=5, retries=0)
    assert f'in the file "{tmp_path / "big.txt"}"' in str(raised.value)


def test_a_list_of_no_files_is_an_error(client, tmp_path):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with pytest.raises(termsift.Error, match="None of the files to count exists."):
            termsift.dask.count([str(tmp_path / "gone.txt")], client=client)
