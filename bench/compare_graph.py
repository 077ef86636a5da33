#!/usr/bin/env python3
"""Times VELMAR's GRAPH against Maxima's plot2d and SymPy's plot, side by side.

VELMAR's figures come from the benchmark program (bench/graph_bench.cpp):
GRAPH of y=sin(x) and of y=(x^2+1)/(x^2-4) in an F window over the whole area
above the command line, default limits -10..10, default count; the program
also reports the function evaluations of one graph.

Maxima runs plot2d of the same functions with x and y from -10 to 10 and
[run_viewer,false]: its own adaptive sampling and its data file, no viewer.
All calls run in one Maxima process and are timed inside it with
elapsed_real_time(), so that Maxima's start is not counted.

SymPy runs plot(..., show=False) and takes its series' points (its adaptive
sampling), timed with timeit, as a second reference.

Usage: bench/compare_graph.py [path/to/velmar_bench]
The default program is build-bench/bench/velmar_bench (`make bench` builds it).
Needs Debian's maxima, python3-sympy and python3-numpy.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import timeit

UNIT_TO_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

# Benchmark name -> (Maxima expression, SymPy expression text).
CASES = {
    "BM_GraphSine": ("sin(x)", "sin(x)"),
    "BM_GraphRationalWithPoles": ("(x^2+1)/(x^2-4)", "(x**2+1)/(x**2-4)"),
}

MAXIMA_CALLS = 50


def velmar_figures(program):
    """Seconds per graph and evaluations per graph of each case."""
    run = subprocess.run(
        [program, "--benchmark_filter=^(" + "|".join(CASES) + ")$", "--benchmark_format=json"],
        check=True,
        capture_output=True,
        text=True,
    )
    figures = {}
    for entry in json.loads(run.stdout)["benchmarks"]:
        if entry.get("run_type", "iteration") != "iteration":
            continue
        seconds = entry["real_time"] * UNIT_TO_SECONDS[entry["time_unit"]]
        figures[entry["name"]] = (seconds, int(entry.get("evaluations", 0)))
    return figures


def maxima_seconds():
    """Seconds per plot2d call of each case, and the points it wrote."""
    if shutil.which("maxima") is None:
        return None
    work = tempfile.mkdtemp(prefix="velmar-compare-graph-")
    lines = ['display2d:false$', 'maxima_tempdir: "%s"$' % work]
    options = "[x,-10,10], [y,-10,10], [plot_format, gnuplot], [run_viewer, false]"
    for name, (expression, _) in CASES.items():
        lines.append("plot2d(%s, %s)$" % (expression, options))  # warm up
        lines.append("t0: elapsed_real_time()$")
        lines.append("block([i], for i:1 thru %d do plot2d(%s, %s))$" % (MAXIMA_CALLS, expression, options))
        lines.append('print("TIME", "%s", (elapsed_real_time() - t0) / %d)$' % (name, MAXIMA_CALLS))
    script = os.path.join(work, "compare.mac")
    with open(script, "w") as out:
        out.write("\n".join(lines) + "\n")
    run = subprocess.run(["maxima", "--very-quiet", "--batch=" + script], capture_output=True, text=True)
    times = {}
    for match in re.finditer(r"^TIME (\S+) ([0-9.eE+-]+)", run.stdout, re.MULTILINE):
        times[match.group(1)] = float(match.group(2))
    # The data file of the last plot: one point a line.
    points = None
    for entry in os.listdir(work):
        if entry.endswith(".gnuplot"):
            with open(os.path.join(work, entry)) as data:
                points = sum(1 for line in data if re.match(r"^-?[0-9.]", line))
    shutil.rmtree(work, ignore_errors=True)
    return times, points


def sympy_seconds():
    """Seconds per plot and the points of each case's series in SymPy."""
    try:
        import sympy
        from sympy.plotting import plot
    except ImportError:
        return None
    x = sympy.symbols("x")
    figures = {}
    for name, (_, text) in CASES.items():
        expression = sympy.sympify(text)

        def points(expression=expression):
            return plot(expression, (x, -10, 10), show=False)[0].get_points()

        try:
            count = len(points()[0])
        except Exception as failure:  # numpy missing, or no plotting backend
            print("SymPy cannot plot here: %s" % failure, file=sys.stderr)
            return None
        timer = timeit.Timer(points)
        number, _ = timer.autorange()
        figures[name] = (min(timer.repeat(repeat=3, number=number)) / number, count)
    return figures


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build-bench/bench/velmar_bench"
    if not os.path.exists(program):
        sys.exit("No benchmark program at %s: run `make bench` first." % program)
    ours = velmar_figures(program)
    maxima = maxima_seconds()
    sympy_figures = sympy_seconds()
    if maxima is None:
        print("Maxima is not installed (apt-get install maxima).")
    if sympy_figures is None:
        print("SymPy with numpy is not available (apt-get install python3-sympy python3-numpy).")

    print("%-28s %12s %12s %12s %10s %12s" % ("case", "VELMAR", "evaluations", "Maxima", "ratio", "SymPy"))
    for name in CASES:
        seconds, evaluations = ours.get(name, (float("nan"), 0))
        row = "%-28s %9.1f us %12d" % (name, seconds * 1e6, evaluations)
        if maxima is not None and name in maxima[0]:
            theirs = maxima[0][name]
            row += " %9.2f ms %9.0fx" % (theirs * 1e3, theirs / seconds)
        else:
            row += " %12s %10s" % ("-", "-")
        if sympy_figures is not None:
            sympy_time, sympy_points = sympy_figures[name]
            row += " %9.2f ms (%d points)" % (sympy_time * 1e3, sympy_points)
        print(row)
    if maxima is not None and maxima[1] is not None:
        print("Maxima's last data file held %d points." % maxima[1])


if __name__ == "__main__":
    main()
