#!/usr/bin/env python3
"""Times the simplifier benchmarks of VELMAR against the same work in SymPy.

VELMAR's figures come from the benchmark program (bench/simplify_bench.cpp),
run with a filter and JSON output; SymPy's from timeit on the equivalent
SymPy calls, with SymPy's result cache switched off so that every repetition
does the work again, as VELMAR's does. The table gives both times per call
and their ratio.

Usage: bench/compare_sympy.py [path/to/velmar_bench]
The default program is build-bench/bench/velmar_bench (`make bench` builds it).
"""

import json
import os
import subprocess
import sys
import timeit

# The cache would answer repeated calls without doing them again.
os.environ.setdefault("SYMPY_USE_CACHE", "no")

try:
    import sympy
    from sympy.parsing.sympy_parser import parse_expr
except ImportError:
    sys.exit(
        "SymPy is not installed. Install it with\n"
        "  apt-get install python3-sympy\n"
        "or\n"
        "  python3 -m pip install sympy"
    )

x, y = sympy.symbols("x y")


def rational_sum():
    return sympy.Add(*[sympy.Rational(1, k) for k in range(2, 13)])


def typical_line():
    # The same line as BM_ParseSimplifyLine, in SymPy's syntax; expand and
    # cancel do what SIMP does with EXPAND and REDUCE on.
    expr = parse_expr("(2*x**2-3*x+1)/(x-1)+(x+1)**2-sqrt(12)")
    return sympy.expand(sympy.cancel(expr))


# Benchmark name in velmar_bench -> the SymPy call doing the same work.
CASES = {}
for n in range(2, 9, 2):
    CASES["BM_ExpandBinomial/%d" % n] = (lambda n=n: sympy.expand((x + 1) ** n))
for n in range(2, 7, 2):
    CASES["BM_ExpandTrinomial/%d" % n] = (lambda n=n: sympy.expand((x + y + 1) ** n))
CASES["BM_RationalSum"] = rational_sum
for n in (12, 360, 3600, 9973):
    CASES["BM_SquareRoot/%d" % n] = (lambda n=n: sympy.sqrt(sympy.Integer(n)))
CASES["BM_ParseSimplifyLine"] = typical_line

UNIT_TO_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def velmar_times(program):
    """Seconds per call of each benchmark the table compares."""
    names = "|".join(name.split("/")[0] for name in CASES)
    run = subprocess.run(
        [program, "--benchmark_filter=^(" + names + ")(/|$)", "--benchmark_format=json"],
        check=True,
        capture_output=True,
        text=True,
    )
    report = json.loads(run.stdout)
    times = {}
    for entry in report["benchmarks"]:
        if entry.get("run_type", "iteration") != "iteration":
            continue
        times[entry["name"]] = entry["real_time"] * UNIT_TO_SECONDS[entry["time_unit"]]
    return times


def sympy_time(call):
    """Seconds per call: the best of five runs of timeit's automatic count."""
    timer = timeit.Timer(call)
    number, _ = timer.autorange()
    return min(timer.repeat(repeat=5, number=number)) / number


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build-bench/bench/velmar_bench"
    if not os.path.exists(program):
        sys.exit("No benchmark program at %s: run `make bench` first." % program)
    velmar = velmar_times(program)
    print("SymPy %s, cache %s" % (sympy.__version__, os.environ["SYMPY_USE_CACHE"]))
    print("%-26s %14s %14s %10s" % ("case", "VELMAR us", "SymPy us", "SymPy/VELMAR"))
    for name, call in CASES.items():
        if name not in velmar:
            print("%-26s %14s" % (name, "not run"))
            continue
        ours = velmar[name]
        theirs = sympy_time(call)
        print("%-26s %14.2f %14.2f %10.1f" % (name, ours * 1e6, theirs * 1e6, theirs / ours))


if __name__ == "__main__":
    main()
