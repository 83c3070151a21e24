"""Counting a list of files on a Dask cluster, with the result of one count on one machine.

    from distributed import Client, LocalCluster
    import termsift, termsift.dask
    with Client(LocalCluster(n_workers=2, threads_per_worker=1)) as client:
        fl = termsift.dask.count(files, client=client)
    fl.write("corpus.list")     # byte for byte the list `termsift.count(files)` writes

The list is cut into shards of consecutive files; each shard is counted on a worker, and the
shard lists are merged in shard order (a tree of merges, each of consecutive lists), which keeps
the order of first occurrence, so the result equals termsift.count(files) exactly. The workers
open the files themselves: every name must be readable, under the same name, on every worker
(a shared file system on a cluster). A task that fails is tried again by Dask (`retries`), and a
worker that dies has its tasks run on another; a file that cannot be read raises its error,
which names the file, here.
"""

import termsift as _termsift
from termsift import _termsift as _compiled

__all__ = ["count"]


def _count_shard(files, format, case_sensitive, encoding):
    """Runs on a worker: one shard's list, what it passed over, how many files it counted."""
    return _compiled._count(files, format, case_sensitive, encoding)


def _merge_shards(*counted):
    """Runs on a worker: consecutive shard results merged, in order, into one."""
    lists = [table for table, _, _ in counted]
    messages = [message for _, passed_over, _ in counted for message in passed_over]
    return _compiled._merge(lists), messages, sum(files for _, _, files in counted)


def count(
    files,
    client=None,
    files_per_shard=1000,
    format=0,
    ignore_case=False,
    encoding="auto",
    merge_fan_in=8,
    retries=2,
):
    """Counts the files on the workers of a Dask cluster; returns the FrequencyList that
    termsift.count(files, format, ignore_case, encoding) returns, with the same warnings.

    client: a distributed.Client (default: the current one); files_per_shard: consecutive files
    counted by one task; merge_fan_in: how many consecutive lists one merge task adds up;
    retries: how often Dask tries a failed task again.
    """
    if files_per_shard < 1:
        raise ValueError("files_per_shard is at least 1")
    if merge_fan_in < 2:
        raise ValueError("merge_fan_in is at least 2")
    _termsift._check_format("format", format)
    _termsift._check_encoding(encoding)
    if client is None:
        from distributed import default_client

        client = default_client()
    names = _termsift._file_list(files)
    shards = [names[at : at + files_per_shard] for at in range(0, len(names), files_per_shard)]
    if not shards:
        raise _termsift.Error("None of the files to count exists.")
    level = client.map(
        _count_shard,
        shards,
        format=format,
        case_sensitive=not ignore_case,
        encoding=encoding,
        retries=retries,
        pure=False,
    )
    while len(level) > 1:
        level = [
            client.submit(_merge_shards, *level[at : at + merge_fan_in], retries=retries, pure=False)
            for at in range(0, len(level), merge_fan_in)
        ]
    table, passed_over, counted = level[0].result()
    _termsift._warn(passed_over, _termsift.PassedOverWarning, 2)
    if counted == 0:
        raise _termsift.Error("None of the files to count exists.")
    return table
