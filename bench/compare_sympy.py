#!/usr/bin/env python3
"""Times the simplifier benchmarks of VELMAR against the same work in SymPy.

VELMAR's figures come from the benchmark program (bench/simplify_bench.cpp),
run with a filter and JSON output; SymPy's from timeit on the equivalent
SymPy calls, with SymPy's result cache switched off so that every repetition
does the work again, as VELMAR's does. The table gives both times per call
and their ratio.

With --solving it times the equation solver and matrix benchmarks
(bench/solving_bench.cpp) beside Maxima (solve, determinant, invert, A.B)
and SymPy (solve, Matrix.det, Matrix.inv, A*B), both timed as
bench/compare_calculus.py times them, and prints the three times per call,
both ratios and their medians.

With --judge it times the judging of typed answers (bench/answers.txt):
VELMAR's figure is BM_JudgeAnswer of bench/lesson_bench.cpp (the line
parsed as the answer box parses it, then the authoring guide's rules:
the answer reads, and agrees with the expected expression in x to within
10^-4 at EQEXPRP's nine sample points); SymPy's the same answers parsed
with parse_expr and the difference from the expected expression evaluated
at the same nine points against the same bound.

With --batch it times the batch-mode corpus instead (bench/batch_corpus.txt):
VELMAR's figure is the whole `velmar --batch` process over the corpus,
SymPy's the same lines done in one Python process (each expression line
parsed, SIMP as expand and cancel, SUBS as subs, VALUE as a numeric value,
TABLE as eleven numeric values of the function between its limits,
SOLVEFOR as solve, MATRIX, ROW, DET, INVERSE and TRANSPOSE on a Matrix,
UNDO as the value before).

Usage: bench/compare_sympy.py [path/to/velmar_bench]
       bench/compare_sympy.py --solving [path/to/velmar_bench]
       bench/compare_sympy.py --judge [path/to/velmar_bench]
       bench/compare_sympy.py --batch [path/to/velmar] [path/to/corpus]
The default programs are build-bench/bench/velmar_bench and
build-bench/velmar (`make bench` builds both).
"""

import json
import os
import statistics
import subprocess
import sys
import time
import timeit

# The cache would answer repeated calls without doing them again.
os.environ.setdefault("SYMPY_USE_CACHE", "no")

try:
    import sympy
    from sympy.parsing.sympy_parser import (
        convert_xor,
        implicit_multiplication_application,
        parse_expr,
        standard_transformations,
    )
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


def velmar_times(program, cases=None):
    """Seconds per call of each benchmark the table compares."""
    names = "|".join(sorted({name.split("/")[0] for name in (cases or CASES)}))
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


# --- Solving and matrices ---------------------------------------------------

# Benchmark name in velmar_bench, the Maxima call and the SymPy call doing
# the same work; A and B are the matrices of bench/solving_bench.cpp.
SOLVING_CASES = [
    ("BM_SolveFor/linear", "solve(2*x+3=7, x)", "sympy.solve(sympy.Eq(2*x+3, 7), x)"),
    ("BM_SolveFor/even_power", "solve(x^2=9, x)", "sympy.solve(sympy.Eq(x**2, 9), x)"),
    ("BM_SolveFor/quadratic", "solve(x^2+3*x=4, x)", "sympy.solve(sympy.Eq(x**2+3*x, 4), x)"),
    ("BM_SolveFor/product", "solve((x-1)*(x+2)=0, x)", "sympy.solve(sympy.Eq((x-1)*(x+2), 0), x)"),
    ("BM_Determinant3", "determinant(A)", "A.det()"),
    ("BM_Inverse3", "invert(A)", "A.inv()"),
    ("BM_MatrixProduct3", "A . B", "A*B"),
]
MAXIMA_MATRICES = ("A: matrix([2, 1, 3], [0, 4, 1], [5, 2, 6])$", "B: matrix([1, 2, 0], [0, 1, 3], [0, 0, 1])$")
SYMPY_MATRICES = "A = sympy.Matrix([[2, 1, 3], [0, 4, 1], [5, 2, 6]]); B = sympy.Matrix([[1, 2, 0], [0, 1, 3], [0, 0, 1]])"


def solving_main(arguments):
    """VELMAR in process beside Maxima and SymPy, timed as
    bench/compare_calculus.py times them (one Maxima process; SymPy here)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import compare_calculus

    program = arguments[0] if arguments else "build-bench/bench/velmar_bench"
    if not os.path.exists(program):
        sys.exit("No benchmark program at %s: run `make bench` first." % program)
    rows = [{"name": name, "maxima": maxima, "sympy": call} for name, maxima, call in SOLVING_CASES]
    velmar = velmar_times(program, [name for name, _, _ in SOLVING_CASES])
    maxima = compare_calculus.maxima_times(rows, MAXIMA_MATRICES)
    theirs = compare_calculus.sympy_times(rows, SYMPY_MATRICES)
    cell = compare_calculus.cell
    print()
    print("Microseconds per call (VELMAR: in process, Google Benchmark; SymPy %s with its cache %s)"
          % (sympy.__version__, os.environ["SYMPY_USE_CACHE"]))
    print("%-24s %10s %10s %10s %12s %12s" % ("case", "VELMAR", "Maxima", "SymPy", "Maxima/VEL", "SymPy/VEL"))
    maxima_ratios, sympy_ratios = [], []
    for index, row in enumerate(rows):
        ours = velmar.get(row["name"])
        m = maxima[index] if maxima else None
        t = theirs[index] if theirs else None
        ours_us = ours * 1e6 if ours else None
        m_ratio = m / ours_us if m is not None and ours_us else None
        t_ratio = t / ours_us if t is not None and ours_us else None
        if m_ratio is not None:
            maxima_ratios.append(m_ratio)
        if t_ratio is not None:
            sympy_ratios.append(t_ratio)
        print("%-24s %s %s %s %s %s" % (row["name"], cell(ours_us, 10, 2), cell(m), cell(t), cell(m_ratio, 12),
                                        cell(t_ratio, 12)))
    print("%-24s %s %s %s %s %s" % ("median", cell(None), cell(None), cell(None),
                                    cell(statistics.median(maxima_ratios) if maxima_ratios else None, 12),
                                    cell(statistics.median(sympy_ratios) if sympy_ratios else None, 12)))
    print("Targets: a median ratio of at least 10 against Maxima and of at least 100 against SymPy.")


# --- Batch mode -----------------------------------------------------------

# The calculator's own way of writing: 2x, xy and sin x are products and
# applications, ^ is a power, e is Euler's number, log is to base 10.
CALCULATOR_SYNTAX = standard_transformations + (implicit_multiplication_application, convert_xor)
CALCULATOR_NAMES = {
    "x": x,
    "y": y,
    "e": sympy.E,
    "ln": sympy.log,
    "log": lambda value: sympy.log(value, 10),
    "sqrt": sympy.sqrt,
    "sin": sympy.sin,
    "cos": sympy.cos,
    "tan": sympy.tan,
}

TABLE_POINTS = 11


def parse_calculator(text):
    return parse_expr(text, local_dict=dict(CALCULATOR_NAMES), transformations=CALCULATOR_SYNTAX)


def table_values(expr, low, high):
    """The function's values at eleven points evenly spread over [low, high]."""
    variables = sorted(expr.free_symbols, key=str)
    if len(variables) != 1:
        raise ValueError("TABLE needs an expression in one variable: %s" % expr)
    step = (high - low) / (TABLE_POINTS - 1)
    return [sympy.N(expr.subs(variables[0], low + step * k)) for k in range(TABLE_POINTS)]


def parse_calculator_line(text):
    """An expression, or an equation lhs = rhs."""
    if "=" in text:
        lhs, rhs = text.split("=", 1)
        return sympy.Eq(parse_calculator(lhs), parse_calculator(rhs))
    return parse_calculator(text)


def run_corpus_in_sympy(lines):
    """Does the corpus's work in SymPy; gives the number of lines done."""
    current = sympy.Integer(0)
    history = []
    done = 0
    for line in lines:
        words = line.split()
        if not words:
            continue
        command = words[0].upper()
        earlier = current
        if command == "SIMP":
            current = sympy.expand(sympy.cancel(current))
        elif command == "SUBS":
            current = current.subs(parse_calculator(words[2]), parse_calculator(words[1]))
        elif command == "VALUE":
            current = sympy.N(current)
        elif command == "TABLE":
            table_values(current, float(words[1]), float(words[2]))
        elif command == "SOLVEFOR":
            current = sympy.solve(current, CALCULATOR_NAMES[words[1]])
        elif command == "MATRIX":
            current = sympy.zeros(int(words[1]), int(words[2]))
        elif command == "ROW":
            current = current.copy()
            current[int(words[1]) - 1, :] = sympy.Matrix([[parse_calculator(w) for w in words[2:]]])
        elif command == "DET":
            current = current.det()
        elif command == "INVERSE":
            current = current.inv()
        elif command == "TRANSPOSE":
            current = current.T
        elif command == "UNDO":
            current = history.pop()
        else:
            current = parse_calculator_line(line)
        if command != "UNDO":
            history.append(earlier)
        done += 1
    return done


def velmar_batch_seconds(program, corpus, runs):
    """The best wall-clock time of `runs` whole batch-mode processes."""
    best = None
    for _ in range(runs):
        with open(corpus, "rb") as lines:
            start = time.perf_counter()
            subprocess.run([program, "--batch"], stdin=lines, stdout=subprocess.DEVNULL, check=True)
            elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def batch_main(arguments):
    program = arguments[0] if arguments else "build-bench/velmar"
    corpus = arguments[1] if len(arguments) > 1 else os.path.join(os.path.dirname(__file__), "batch_corpus.txt")
    if not os.path.exists(program):
        sys.exit("No program at %s: run `make bench` first." % program)
    with open(corpus) as text:
        lines = [line.rstrip("\n") for line in text if line.strip()]
    runs = 10
    ours = velmar_batch_seconds(program, corpus, runs)
    with open(os.devnull, "rb") as nothing:
        start = time.perf_counter()
        subprocess.run([program, "--batch"], stdin=nothing, stdout=subprocess.DEVNULL, check=True)
        startup = time.perf_counter() - start
    theirs = None
    for _ in range(3):
        start = time.perf_counter()
        done = run_corpus_in_sympy(lines)
        elapsed = time.perf_counter() - start
        theirs = elapsed if theirs is None else min(theirs, elapsed)
    print("SymPy %s, cache %s; corpus %s, %d lines" % (sympy.__version__, os.environ["SYMPY_USE_CACHE"], corpus, done))
    print("VELMAR whole process, best of %d:  %10.1f ms  (empty input: %.1f ms)" % (runs, ours * 1e3, startup * 1e3))
    print("SymPy same lines in-process, best of 3: %10.1f ms  (import not counted)" % (theirs * 1e3))
    print("SymPy/VELMAR: %.1f" % (theirs / ours))


# --- Judging answers ---------------------------------------------------------

# EQEXPRP's sample points (src/math/numeric.h) and its bound, 10^-4.
SAMPLE_POINTS = (-14579.0, -7.0, -1.0, -0.5, 0.0, 0.7071069999999999, 1.0, 3.141592653589793, 120557.0)
BOUND = 1e-4
TRANSFORMATIONS = standard_transformations + (implicit_multiplication_application, convert_xor)


def read_answers(path):
    """(typed, expected) pairs of bench/answers.txt."""
    answers = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if not line or line.startswith("#") or "\t" not in line:
                continue
            typed, expected = line.split("\t", 1)
            answers.append((typed, expected))
    return answers


def sympy_syntax(text):
    """The calculator's notation in SymPy's: |x| as Abs(x)."""
    while text.count("|") >= 2:
        first = text.index("|")
        second = text.index("|", first + 1)
        text = text[:first] + "Abs(" + text[first + 1:second] + ")" + text[second + 1:]
    return text


def judge_in_sympy(typed, expected):
    """Whether the answer reads and agrees with the expected expression at
    every sample point where both have a value."""
    try:
        answer = parse_expr(sympy_syntax(typed), transformations=TRANSFORMATIONS)
    except Exception:
        return False
    difference = expected - answer
    usable = False
    for point in SAMPLE_POINTS:
        try:
            value = complex(difference.subs(x, point).evalf())
        except (TypeError, ValueError, ZeroDivisionError, OverflowError):
            continue
        if value.imag != 0 or value.real != value.real or abs(value.real) == float("inf"):
            continue
        if abs(value.real) > BOUND:
            return False
        usable = True
    return usable


def judge_main(arguments):
    program = arguments[0] if arguments else "build-bench/bench/velmar_bench"
    if not os.path.exists(program):
        sys.exit("No benchmark program at %s: run `make bench` first." % program)
    answers = read_answers(os.path.join(os.path.dirname(os.path.abspath(__file__)), "answers.txt"))
    expected = [parse_expr(sympy_syntax(e), transformations=TRANSFORMATIONS) for _, e in answers]
    ours = velmar_times(program, {"BM_JudgeAnswer": None})["BM_JudgeAnswer"]
    accepted = sum(judge_in_sympy(t, e) for (t, _), e in zip(answers, expected))

    def judge_all():
        for (typed, _), e in zip(answers, expected):
            judge_in_sympy(typed, e)

    theirs = sympy_time(judge_all) / len(answers)
    print("SymPy %s, cache %s; %d answers, %d right in SymPy" % (sympy.__version__, os.environ["SYMPY_USE_CACHE"],
                                                                len(answers), accepted))
    print("VELMAR per answer: %10.2f us" % (ours * 1e6))
    print("SymPy per answer:  %10.2f us" % (theirs * 1e6))
    print("SymPy/VELMAR: %.1f" % (theirs / ours))


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--judge":
        judge_main(sys.argv[2:])
        return
    if len(sys.argv) > 1 and sys.argv[1] == "--batch":
        batch_main(sys.argv[2:])
        return
    if len(sys.argv) > 1 and sys.argv[1] == "--solving":
        solving_main(sys.argv[2:])
        return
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
