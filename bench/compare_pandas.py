#!/usr/bin/env python3
"""Times velmar-log beside pandas on class logs.

CSV: a generated class log of 1,000,000 records (38 MB) turned into the CSV
table, by `velmar-log --csv=FILE` as a whole process, and by pandas in one
Python process: the records read with np.fromfile and a NumPy structured
dtype of the 38-byte record, the same columns made in a DataFrame and
written with to_csv. Both outputs are compared byte for byte. The pandas
figure leaves out Python's start and the imports.

HTML: the report of 30 students of 200 records each (each log in a
directory named for its student), `velmar-log --html=FILE`, whole process.

Each figure is the best of several runs. Usage:
  bench/compare_pandas.py [path/to/velmar-log]
The default program is build-bench/velmar-log (`make bench` builds it).
"""

import os
import subprocess
import sys
import tempfile
import time

try:
    import numpy as np
    import pandas as pd
except ImportError:
    sys.exit("pandas is not installed. Install it with\n  apt-get install python3-pandas")

RECORDS = 1_000_000
STUDENTS = 30
RECORDS_PER_STUDENT = 200
RUNS = 5
PANDAS_RUNS = 3
CSV_TARGET = 3.0
HTML_TARGET_MS = 100.0

# The 38-byte record: the constant fields as they are written, the rest as
# velmar-log reads them.
RECORD = np.dtype(
    [
        ("one", "<u2"),
        ("size", "<u2"),
        ("b1", "<u2"),
        ("b2", "<u2"),
        ("b3", "<u2"),
        ("ff", "<u2", (5,)),
        ("right", "<i2"),
        ("wrong", "<i2"),
        ("help", "<i2"),
        ("skip", "<i2"),
        ("ffff", "<u2"),
        ("back", "<i2"),
        ("minutes", "<u2"),
        ("percent", "u1"),
        ("tail", "u1", (3,)),
    ]
)
assert RECORD.itemsize == 38


def make_log(path, count, seed):
    """Writes `count` records of plausible scores."""
    rng = np.random.default_rng(seed)
    records = np.zeros(count, dtype=RECORD)
    records["one"] = 1
    records["size"] = 34
    records["ff"] = 0xFFFF
    records["ffff"] = 0xFFFF
    records["tail"] = (0xFF, 0, 0xFF)
    records["b1"] = rng.integers(1, 13, count)
    records["b2"] = rng.integers(0, 10, count)
    records["b3"] = rng.integers(0, 5, count)
    right = rng.integers(0, 30, count)
    wrong = rng.integers(0, 15, count)
    records["right"] = right
    records["wrong"] = wrong
    total = right + wrong
    records["percent"] = np.where(total > 0, 100 * right // np.maximum(total, 1), 0)
    records["help"] = rng.integers(0, 6, count)
    records["skip"] = rng.integers(0, 3, count)
    records["back"] = rng.integers(0, 4, count)
    records["minutes"] = rng.integers(0, 60, count)
    records.tofile(path)


def pandas_csv(log, out, student):
    """The CSV table as velmar-log writes it, done with pandas."""
    records = np.fromfile(log, dtype=RECORD)
    two = lambda column: pd.Series(records[column]).astype(str).str.zfill(2)
    frame = pd.DataFrame(
        {
            "student": student,
            "record": np.arange(1, len(records) + 1),
            "bookmark": two("b1") + "-" + two("b2") + "-" + two("b3"),
            "right": records["right"],
            "wrong": records["wrong"],
            "percent": records["percent"],
            "help": records["help"],
            "skip": records["skip"],
            "back": records["back"],
            "minutes": records["minutes"],
        }
    )
    frame.to_csv(out, index=False, lineterminator="\n")


def best_of(runs, work):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def run(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)


def main():
    velmar_log = sys.argv[1] if len(sys.argv) > 1 else "build-bench/velmar-log"
    with tempfile.TemporaryDirectory() as scratch:
        log = os.path.join(scratch, "CLSCLASS.LOG")
        make_log(log, RECORDS, 19)
        ours = os.path.join(scratch, "velmar.csv")
        theirs = os.path.join(scratch, "pandas.csv")
        velmar_time = best_of(RUNS, lambda: run([velmar_log, "--csv=" + ours, "ANN LEE=" + log]))
        pandas_time = best_of(PANDAS_RUNS, lambda: pandas_csv(log, theirs, "ANN LEE"))
        with open(ours, "rb") as a, open(theirs, "rb") as b:
            same = a.read() == b.read()

        logs = []
        for student in range(STUDENTS):
            directory = os.path.join(scratch, "STUDENT%02d" % (student + 1))
            os.mkdir(directory)
            logs.append(os.path.join(directory, "CLSCLASS.LOG"))
            make_log(logs[-1], RECORDS_PER_STUDENT, student)
        report = os.path.join(scratch, "report.html")
        html_time = best_of(RUNS, lambda: run([velmar_log, "--html=" + report] + logs))
        html_size = os.path.getsize(report)

    print("velmar-log beside pandas %s, best of %d runs" % (pd.__version__, RUNS))
    print("| work | velmar-log | pandas | pandas/velmar-log | target |")
    print("|---|---|---|---|---|")
    print(
        "| CSV of %d records (the whole process; pandas without its start) | %.0f ms | %.0f ms | %.1f | at least %.0f |"
        % (RECORDS, velmar_time * 1000, pandas_time * 1000, pandas_time / velmar_time, CSV_TARGET)
    )
    print(
        "| HTML report, %d students of %d records (%d KB) | %.1f ms | | | below %.0f ms |"
        % (STUDENTS, RECORDS_PER_STUDENT, html_size // 1024, html_time * 1000, HTML_TARGET_MS)
    )
    print("The two CSV files are %s." % ("the same, byte for byte" if same else "DIFFERENT"))
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
