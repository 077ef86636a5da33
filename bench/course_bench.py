#!/usr/bin/env python3
"""Times whole headless runs of the fixture course and of the sample
course, each one process.

The course is tests/data/course, built with the authoring tool into a
scratch directory under /tmp. Two runs are timed, each many times over, and
the median taken:

- the new student's walk: a fresh class list (velmar-author users new), then
  `velmar --headless --keys=new.keys course.dat class.bkm defers`, where
  new.keys signs a new student on, takes the greeting, intro (its bookmark
  stored crash-safely) and alg1, and leaves with EXIT (the exit screen's
  Enter included);
- start-up to the title picture: an empty key script, so the run ends
  (exit 240) when sign-on first reads a key, at the title.

The sample course (courses/sample.dat beside the velmar program, which the
build makes) is timed the same way: start-up to its title picture, and a
new student's sign-on to the first key read of the first lesson page (the
title, the name, Yes, the greeting), less the start-up.

Usage: bench/course_bench.py [path/to/velmar [path/to/velmar-author]]
The default programs are build-bench/velmar and build-bench/velmar-author
(`make bench` builds both).
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
RUNS = 40
NEW_STUDENT_KEYS = "{Enter} ann lee{Enter}y{Enter}{Enter}{Esc}y{Enter}"
SAMPLE_SIGN_ON_KEYS = "{Enter}ann lee{Enter}y{Enter}"


def timed(command, cwd, expected, prepare=None):
    """Median wall time of `command` in milliseconds over RUNS runs."""
    times = []
    for _ in range(RUNS):
        if prepare:
            prepare()
        start = time.perf_counter()
        status = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        times.append((time.perf_counter() - start) * 1e3)
        if status != expected:
            sys.exit("%s ended with %d, not %d" % (" ".join(command), status, expected))
    return statistics.median(times)


def main():
    # The runs start in a scratch directory: the programs' paths are made
    # absolute first.
    velmar = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench", "velmar"))
    author = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build-bench", "velmar-author"))
    with tempfile.TemporaryDirectory(dir="/tmp") as scratch:
        subprocess.run([author, "build", os.path.join(ROOT, "tests", "data", "course"), "-o", "course.dat"],
                       cwd=scratch, check=True)
        subprocess.run([author, "users", "new", "fresh.bkm", "smith"], cwd=scratch, check=True)
        os.mkdir(os.path.join(scratch, "defers"))
        with open(os.path.join(scratch, "new.keys"), "w") as keys:
            keys.write(NEW_STUDENT_KEYS)
        open(os.path.join(scratch, "none.keys"), "w").close()

        def fresh_list():
            shutil.copyfile(os.path.join(scratch, "fresh.bkm"), os.path.join(scratch, "class.bkm"))

        walk = timed([velmar, "--headless", "--keys=new.keys", "course.dat", "class.bkm", "defers"], scratch, 255,
                     fresh_list)
        title = timed([velmar, "--headless", "--keys=none.keys", "course.dat", "class.bkm", "defers"], scratch, 240,
                      fresh_list)

        sample = os.path.join(os.path.dirname(os.path.abspath(velmar)), "courses", "sample.dat")
        with open(os.path.join(scratch, "sign-on.keys"), "w") as keys:
            keys.write(SAMPLE_SIGN_ON_KEYS)
        sample_title = timed([velmar, "--headless", "--keys=none.keys", sample, "class.bkm", "defers"], scratch, 240,
                             fresh_list)
        sample_page = timed([velmar, "--headless", "--keys=sign-on.keys", sample, "class.bkm", "defers"], scratch,
                            240, fresh_list)
    print("milliseconds per process, median of %d (file system of /tmp)" % RUNS)
    print("%-52s %8.1f   target below 50" % ("a new student's walk (sign-on, intro, alg1, EXIT)", walk))
    print("%-52s %8.1f   target below 20" % ("start-up to the title picture", title))
    print("%-52s %8.1f   target below 20" % ("sample course: start-up to the title picture", sample_title))
    print("%-52s %8.1f" % ("sample course: to the first lesson page", sample_page))
    print("%-52s %8.1f" % ("sample course: sign-on to the first lesson page", sample_page - sample_title))


if __name__ == "__main__":
    main()
