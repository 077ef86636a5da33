#!/usr/bin/env python3
"""Times VELMAR's factoring, differentiation and integration beside Maxima and SymPy.

One corpus (bench/calculus_corpus.txt) gives each operation as a VELMAR input
line and command lines, a Maxima call and a SymPy call. All three run in one
go:

- VELMAR through whole `velmar --batch` processes with SHOW OFF. An
  operation's time is (T(R x [input, command]) - T(R x [input, GETLEFT])) / R:
  GETLEFT shows the current expression unchanged, so reading, dispatching
  and reporting a line cancel out, and so does the start of the process.
  Each T is the best of several runs. The cost of one [input, GETLEFT] pair
  is printed too.
- Maxima (Debian's maxima) in one `maxima --very-quiet` process, timing r
  repetitions with elapsed_real_time; r doubles until a timing spans at
  least a second, since that clock moves in steps of about 10 ms.
- SymPy (Debian's python3-sympy) in this Python process with its result
  cache off, so that every repetition does the work again.

It prints per operation the three times in microseconds, the ratios
Maxima/VELMAR and SymPy/VELMAR, and the median of each column. An
operation cheaper than the method can resolve (the difference between its
result's line and the input's line outweighs it, so the figure comes out
below RESOLUTION) is shown as "<0.5", and its ratios, marked with ">", are
lower bounds taken at RESOLUTION. A peer that cannot run is named as such
and its column left empty.

Usage: bench/compare_calculus.py [path/to/velmar] [path/to/corpus]
The default program is build-bench/velmar, which `make bench` builds.
"""

import os
import shutil
import statistics
import subprocess
import sys
import time
import timeit

os.environ.setdefault("SYMPY_USE_CACHE", "no")

HERE = os.path.dirname(os.path.abspath(__file__))
REPEATS = 2000
RUNS = 5
RESOLUTION = 0.5


def read_corpus(path):
    rows = []
    with open(path, encoding="utf-8") as corpus:
        for line in corpus:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, typed, commands, maxima, sympy_call = [part.strip() for part in line.split("|")]
            rows.append(
                {
                    "name": name,
                    "input": typed,
                    "commands": [c.strip() for c in commands.split(";")],
                    "maxima": maxima,
                    "sympy": sympy_call,
                }
            )
    return rows


def best_batch_time(velmar, lines):
    """The best wall time of several `velmar --batch` runs over the lines."""
    text = "SHOW OFF\n" + "\n".join(lines) + "\n"
    best = None
    for _ in range(RUNS):
        start = time.perf_counter()
        subprocess.run([velmar, "--batch"], input=text.encode(), stdout=subprocess.DEVNULL, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def velmar_times(velmar, rows):
    """Per operation: (operation time, cost of one input and GETLEFT), in µs."""
    times = []
    for row in rows:
        operation = best_batch_time(velmar, [row["input"], *row["commands"]] * REPEATS)
        baseline = best_batch_time(velmar, [row["input"], *(["GETLEFT"] * len(row["commands"]))] * REPEATS)
        times.append(((operation - baseline) / REPEATS * 1e6, baseline / REPEATS * 1e6))
    return times


def maxima_times(rows, setup=()):
    """Per operation the time in µs, or None for all when Maxima cannot run.
    `setup` holds Maxima statements run once before the timings."""
    maxima = shutil.which("maxima")
    if maxima is None:
        print("Maxima cannot run: the program maxima is not installed (Debian package maxima).")
        return None
    script = [
        "display2d:false$",
        "timeit(f) := block([r:1, t0, t1, el:0], while el < 1.0 do "
        "(r: r*2, t0: elapsed_real_time(), for i thru r do f(), t1: elapsed_real_time(), el: t1-t0), el/r)$",
        *setup,
    ]
    for index, row in enumerate(rows):
        script.append('print("TIME", %d, float(1e6*timeit(lambda([], %s))))$' % (index, row["maxima"]))
    script.append("quit()$")
    try:
        result = subprocess.run(
            [maxima, "--very-quiet"], input="\n".join(script).encode(), capture_output=True, check=True, timeout=900
        )
    except (OSError, subprocess.SubprocessError) as failure:
        print("Maxima cannot run:", failure)
        return None
    found = {}
    for line in result.stdout.decode(errors="replace").splitlines():
        words = line.split()
        if len(words) == 3 and words[0] == "TIME":
            found[int(words[1])] = float(words[2])
    if len(found) != len(rows):
        print("Maxima cannot run: it answered", len(found), "of", len(rows), "timings.")
        return None
    return [found[i] for i in range(len(rows))]


def sympy_times(rows, setup=""):
    """Per operation the time in µs, or None when SymPy cannot be imported.
    `setup` is Python run once, with sympy and x, before the timings."""
    try:
        import sympy
    except ImportError:
        print("SymPy cannot run: it is not installed (Debian package python3-sympy).")
        return None
    names = {"sympy": sympy, "x": sympy.Symbol("x")}
    exec(setup, names)
    times = []
    for row in rows:
        timer = timeit.Timer(row["sympy"], globals=names)
        count, total = 1, 0.0
        while True:
            total = timer.timeit(count)
            if total >= 1.0:
                break
            count *= 2
        times.append(total / count * 1e6)
    return times


def cell(value, width=10, digits=1):
    return ("%.*f" % (digits, value)).rjust(width) if value is not None else "—".rjust(width)


def main():
    velmar = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build-bench", "velmar")
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "calculus_corpus.txt")
    if not os.access(velmar, os.X_OK):
        sys.exit("No VELMAR program at %s: run `make bench` first." % velmar)
    rows = read_corpus(corpus)
    ours = velmar_times(velmar, rows)
    maxima = maxima_times(rows)
    sympy_results = sympy_times(rows)

    print()
    print("Microseconds per operation (VELMAR: batch processes, R = %d, best of %d)" % (REPEATS, RUNS))
    print(
        "%-22s %10s %10s %10s %10s %12s %12s"
        % ("operation", "VELMAR", "line", "Maxima", "SymPy", "Maxima/VEL", "SymPy/VEL")
    )
    maxima_ratios, sympy_ratios, velmar_column = [], [], []
    for index, row in enumerate(rows):
        operation, line = ours[index]
        resolved = operation >= RESOLUTION
        operation = max(operation, RESOLUTION)
        velmar_column.append(operation)
        m = maxima[index] if maxima else None
        s = sympy_results[index] if sympy_results else None
        m_ratio = m / operation if m is not None else None
        s_ratio = s / operation if s is not None else None
        if m_ratio is not None:
            maxima_ratios.append(m_ratio)
        if s_ratio is not None:
            sympy_ratios.append(s_ratio)
        bound = "" if resolved else ">"
        print(
            "%-22s %s %s %s %s %s %s"
            % (
                row["name"],
                cell(operation) if resolved else "<0.5".rjust(10),
                cell(line),
                cell(m),
                cell(s),
                (bound + cell(m_ratio, 0).strip()).rjust(12) if m_ratio is not None else cell(None, 12),
                (bound + cell(s_ratio, 0).strip()).rjust(12) if s_ratio is not None else cell(None, 12),
            )
        )
    print(
        "%-22s %s %s %s %s %s %s"
        % (
            "median",
            cell(statistics.median(velmar_column)),
            cell(None),
            cell(statistics.median(maxima) if maxima else None),
            cell(statistics.median(sympy_results) if sympy_results else None),
            cell(statistics.median(maxima_ratios) if maxima_ratios else None, 12),
            cell(statistics.median(sympy_ratios) if sympy_ratios else None, 12),
        )
    )


if __name__ == "__main__":
    main()
