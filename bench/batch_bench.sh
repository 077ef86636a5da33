#!/usr/bin/env bash
# Times one whole batch-mode run of the calculator over the fixed corpus of
# calculator lines: process start, every line parsed and answered, and exit.
# Uses hyperfine when it is installed (mean and spread over many runs), else
# /usr/bin/time -v on a few runs.
#
# Usage: bench/batch_bench.sh [path/to/velmar] [path/to/corpus]
# The defaults are build-bench/velmar (`make bench` builds it) and
# bench/batch_corpus.txt beside this script.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-build-bench/velmar}
corpus=${2:-$here/batch_corpus.txt}

if [ ! -x "$program" ]; then
  echo "No program at $program: run \`make bench\` first." >&2
  exit 1
fi
if [ ! -r "$corpus" ]; then
  echo "Cannot read the corpus $corpus." >&2
  exit 1
fi

lines=$(wc -l <"$corpus")
# A line the calculator cannot take would time an error path instead.
errors=$("$program" --batch <"$corpus" | grep -c '^!' || true)
echo "corpus: $corpus ($lines lines, $errors answered with a message)"

if command -v hyperfine >/dev/null 2>&1; then
  # The command runs under hyperfine's shell, so the names are quoted for it.
  hyperfine --warmup 3 --min-runs 20 "'$program' --batch <'$corpus'"
elif [ -x /usr/bin/time ]; then
  echo "hyperfine is not installed; timing with /usr/bin/time -v"
  for run in 1 2 3 4 5; do
    /usr/bin/time -v "$program" --batch <"$corpus" 2>&1 >/dev/null |
      grep -E 'Elapsed \(wall clock\)|Maximum resident' | sed "s/^[[:space:]]*/run $run: /"
  done
else
  echo "neither hyperfine nor /usr/bin/time is installed; timing with the shell's time"
  for run in 1 2 3 4 5; do
    time "$program" --batch <"$corpus" >/dev/null
  done
fi
