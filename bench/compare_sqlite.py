#!/usr/bin/env python3
"""Times VELMAR's durable user-list write against SQLite's durable commit.

VELMAR's figures come from the benchmark program (bench/user_list_bench.cpp:
the whole 1020-byte list replaced crash-safely, and the bookmark stored
after an activity, a fresh read and that write), run with a filter and JSON
output. SQLite's come from Python's sqlite3 in the same run: a one-row table
in a database under /tmp, the file system the benchmark writes on, with
PRAGMA synchronous=FULL and the default rollback journal, and the time of
one UPDATE of that row committed, many times over. A commit's time depends
on what else the disk is doing, so the two take turns, round after round,
and the figures are the medians over the rounds, the ratio the median of
each round's ratio.

Usage: bench/compare_sqlite.py [path/to/velmar_bench]
The default program is build-bench/bench/velmar_bench (`make bench`
builds it).
"""

import json
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
COMMITS = 200
ROUNDS = 5
CASES = (("BM_UserListDurableWrite", "list replaced / one-row commit"),
         ("BM_UserListSaveBookmark", "bookmark stored (read + write)"))


def velmar_times(bench):
    """Microseconds per operation of each case, from one benchmark run."""
    out = subprocess.run([bench, "--benchmark_filter=UserList", "--benchmark_format=json",
                          "--benchmark_min_time=0.3"], check=True, capture_output=True, text=True).stdout
    times = {}
    for entry in json.loads(out)["benchmarks"]:
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[entry["time_unit"]]
        times[entry["run_name"].split("/")[0]] = entry["real_time"] * scale
    return times


def sqlite_commit_time(connection):
    """Microseconds per durable one-row commit over COMMITS commits."""
    start = time.perf_counter()
    for i in range(COMMITS):
        connection.execute("BEGIN")
        connection.execute("UPDATE list SET bytes = ? WHERE id = 1", (bytes([i % 256]) * 1020,))
        connection.execute("COMMIT")
    return (time.perf_counter() - start) / COMMITS * 1e6


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build-bench", "bench", "velmar_bench")
    velmar = {name: [] for name, _ in CASES}
    sqlite = []
    with tempfile.TemporaryDirectory(dir="/tmp") as scratch:
        connection = sqlite3.connect(os.path.join(scratch, "list.db"), isolation_level=None)
        connection.execute("PRAGMA synchronous=FULL")
        connection.execute("CREATE TABLE list (id INTEGER PRIMARY KEY, bytes BLOB)")
        connection.execute("INSERT INTO list VALUES (1, ?)", (bytes(1020),))
        for _ in range(ROUNDS):
            times = velmar_times(bench)
            for name, _ in CASES:
                velmar[name].append(times.get(name, float("nan")))
            sqlite.append(sqlite_commit_time(connection))
        connection.close()
    print("microseconds per durable write (file system of /tmp), medians of %d rounds" % ROUNDS)
    print("%-40s %10s %10s %8s" % ("case", "VELMAR", "SQLite", "ratio"))
    for name, label in CASES:
        ratios = [v / s for v, s in zip(velmar[name], sqlite)]
        print("%-40s %10.0f %10.0f %8.2f" % (label, statistics.median(velmar[name]), statistics.median(sqlite),
                                             statistics.median(ratios)))


if __name__ == "__main__":
    main()
