"""Counts files with the termsift module, for timing it from outside (bench/python/*.sh).

    python3 count_files.py local FILE_LIST FORMAT     # termsift.count
    python3 count_files.py dask FILE_LIST FORMAT [WORKERS [FILES_PER_SHARD]]
                                                      # termsift.dask.count on a LocalCluster

FILE_LIST holds one file name a line. Prints the number of word types and tokens, so that the
two ways can be checked against each other.
"""

import sys

import termsift


def main(how, list_file, format, workers="2", files_per_shard="1000"):
    with open(list_file, encoding="utf-8") as names:
        files = [line.rstrip("\n") for line in names if line.strip()]
    if how == "local":
        counted = termsift.count(files, format=int(format))
    else:
        import distributed
        from termsift import dask as termsift_dask

        with distributed.LocalCluster(
            n_workers=int(workers), threads_per_worker=1, dashboard_address=None
        ) as cluster, distributed.Client(cluster) as client:
            counted = termsift_dask.count(
                files, client=client, format=int(format), files_per_shard=int(files_per_shard)
            )
    print(len(counted), counted.total)


if __name__ == "__main__":
    main(*sys.argv[1:])
