#!/usr/bin/env python3
"""Times VELMAR's defer files against Maxima, and a RUN of a defer against
typing its lines.

Files (the default): the first 200 lines of bench/batch_corpus.txt as twenty
defers of ten lines. VELMAR's figures come from the benchmark program
(bench/defer_files_bench.cpp: LOAD, SAVE with its commits to the disk, and
SAVE without them), run with a filter and JSON output. Maxima's come from
one Maxima process that defines the same lines as twenty functions, each
returning its ten lines as strings, and times stringout of all of them and
load of the file it wrote, a few hundred times each, with
elapsed_real_time.

With --run it times two whole `velmar --batch` processes in a scratch
directory: one that LOADs a defer of the first 100 corpus lines and RUNs
it, and one that types the same 100 lines; each is run many times and the
median taken.

Usage: bench/compare_maxima.py [path/to/velmar_bench]
       bench/compare_maxima.py --run [path/to/velmar]
The default programs are build-bench/bench/velmar_bench and
build-bench/velmar (`make bench` builds both); Maxima is Debian's maxima.
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "batch_corpus.txt")
DEFERS, LINES_PER_DEFER = 20, 10
MAXIMA_ROUNDS = 200
RUN_LINES, RUN_REPEATS = 100, 30
# The command line takes 38 characters; a defer line may be longer, so the
# defer gets the lines as they are typed.
TYPED_LINE_LIMIT = 38


def corpus_lines(count):
    with open(CORPUS) as corpus:
        return [line.rstrip("\n") for line in corpus][:count]


def defer_file(name, lines):
    """The bytes SAVE writes for one defer."""
    body = "".join('"%s"\r\n' % line for line in lines)
    return "(DEF_DEFER \"%s\" '(\r\n%s))\n\r\n\r" % (name, body)


def velmar_files(bench):
    out = subprocess.run([bench, "--benchmark_filter=DeferFile", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for entry in json.loads(out)["benchmarks"]:
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[entry["time_unit"]]
        times[entry["name"]] = entry["real_time"] * scale
    return times


def maxima_files(lines):
    if not shutil.which("maxima"):
        return None
    with tempfile.TemporaryDirectory() as scratch:
        definitions = []
        for d in range(DEFERS):
            body = lines[d * LINES_PER_DEFER:(d + 1) * LINES_PER_DEFER]
            definitions.append("d%02d() := [%s]$" % (d + 1, ", ".join('"%s"' % line for line in body)))
        with open(os.path.join(scratch, "defs.mac"), "w") as f:
            f.write("\n".join(definitions) + "\n")
        script = (
            'load("defs.mac")$\n'
            "n: %d$\n"
            "t0: elapsed_real_time()$\n"
            'for i thru n do stringout("out.mac", functions)$\n'
            "t1: elapsed_real_time()$\n"
            'for i thru n do load("out.mac")$\n'
            "t2: elapsed_real_time()$\n"
            'print("TIMES", float(1e6*(t1-t0)/n), float(1e6*(t2-t1)/n))$\n' % MAXIMA_ROUNDS)
        with open(os.path.join(scratch, "bench.mac"), "w") as f:
            f.write(script)
        out = subprocess.run(["maxima", "--very-quiet", "--batch=bench.mac"], cwd=scratch, check=True,
                             capture_output=True, text=True).stdout
    for line in out.splitlines():
        words = line.split()
        if words and words[0] == "TIMES":
            return float(words[1]), float(words[2])
    return None


def compare_files(bench):
    lines = corpus_lines(DEFERS * LINES_PER_DEFER)
    size = sum(len(defer_file("D%02d" % (d + 1), lines[d * 10:(d + 1) * 10])) for d in range(DEFERS))
    velmar = velmar_files(bench)
    maxima = maxima_files(lines)
    print("twenty defers of ten lines, a defer file of %d bytes; microseconds per operation" % size)
    print("%-36s %10s %10s %8s" % ("operation", "VELMAR", "Maxima", "ratio"))
    rows = [("LOAD / load", "BM_DeferFileLoad", 1),
            ("SAVE, committed / stringout", "BM_DeferFileSave", 0),
            ("SAVE, uncommitted / stringout", "BM_DeferFileSaveUncommitted", 0)]
    for label, name, column in rows:
        ours = velmar.get(name)
        theirs = maxima[column] if maxima else None
        ratio = "%.1f" % (theirs / ours) if ours and theirs else "-"
        print("%-36s %10.1f %10s %8s" % (label, ours or 0.0, "%.1f" % theirs if theirs else "-", ratio))


def median_run(program, text, scratch):
    times = []
    for _ in range(RUN_REPEATS):
        start = time.perf_counter()
        subprocess.run([program, "--batch"], input=text, cwd=scratch, check=True, capture_output=True, text=True)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def compare_run(program):
    lines = [line[:TYPED_LINE_LIMIT] for line in corpus_lines(RUN_LINES)]
    with tempfile.TemporaryDirectory() as scratch:
        with open(os.path.join(scratch, "C.SM"), "w", newline="") as f:
            f.write(defer_file("C", lines))
        typed = "".join(line + "\n" for line in lines)
        ran = "LOAD C\nRUN C\n"
        check_typed = subprocess.run([program, "--batch"], input=typed, cwd=scratch, capture_output=True,
                                     text=True).stdout
        check_ran = subprocess.run([program, "--batch"], input=ran, cwd=scratch, capture_output=True,
                                   text=True).stdout
        if check_typed != check_ran:
            print("the two runs do not print the same lines", file=sys.stderr)
            return 1
        typed_time = median_run(program, typed, scratch)
        run_time = median_run(program, ran, scratch)
    print("%d corpus lines, median of %d whole batch runs" % (RUN_LINES, RUN_REPEATS))
    print("typed: %.1f ms   RUN of a loaded defer: %.1f ms   ratio %.2f" %
          (typed_time * 1e3, run_time * 1e3, run_time / typed_time))
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--run":
        return compare_run(os.path.abspath(argv[2] if len(argv) > 2 else "build-bench/velmar"))
    compare_files(argv[1] if len(argv) > 1 else "build-bench/bench/velmar_bench")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
