#!/usr/bin/env bash
# Batch-mode figures of the calculator as a user runs it, whole processes:
#  - the time per line as a slope: the corpus at 1x and at 10x, the median
#    of several runs each, so that start-up does not hide in it;
#  - the time per line from 100 to 10 000 lines (the repeated corpus cut to
#    length), start-up taken off, to show that it stays flat;
#  - the start-up alone (velmar --batch </dev/null), beside a process that
#    does nothing at all;
#  - the peak resident memory of the 1x and the 10x run;
#  - the chain x, then RAISETO y 1 000 and 2 000 times, and their ratio.
#
# Usage: bench/batch_bench.sh [path/to/velmar] [path/to/corpus]
# The defaults are build-bench/velmar (`make bench` builds it) and
# bench/batch_corpus.txt beside this script. RUNS sets the runs per figure.
set -eu

. "$(dirname "$0")/batch_common.sh"
runs=${RUNS:-7}


work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lines=$(grep -c . "$corpus")
# A line the calculator cannot take would time an error path instead.
errors=$("$program" --batch <"$corpus" | grep -c '^!' || true)
echo "corpus: $corpus ($lines lines, $errors answered with a message); $runs runs a figure, medians"

repeat_file "$corpus" 10 "$work/corpus10.txt"
one=$(TIMED_INPUT=$corpus median_us "$runs" "$program" --batch)
ten=$(TIMED_INPUT=$work/corpus10.txt median_us "$runs" "$program" --batch)
slope=$(awk -v a="$one" -v b="$ten" -v n="$lines" 'BEGIN { printf "%.1f", (b - a) / (9 * n) }')
echo "time per line (slope of 1x and 10x): $slope us   (1x $(in_ms "$one") ms, 10x $(in_ms "$ten") ms)"

startup=$(median_us $((runs * 5)) "$program" --batch)
nothing=$(median_us $((runs * 5)) /bin/true)
echo "start-up of velmar --batch </dev/null: $(in_ms "$startup") ms   (/bin/true: $(in_ms "$nothing") ms)"

repeat_file "$corpus" 40 "$work/corpus40.txt"
printf 'time per line, start-up taken off:'
for count in 100 1000 10000; do
  head -n "$count" "$work/corpus40.txt" >"$work/first.txt"
  total=$(TIMED_INPUT=$work/first.txt median_us "$runs" "$program" --batch)
  printf '  %d lines %s us' "$count" "$(awk -v t="$total" -v s="$startup" -v n="$count" 'BEGIN { printf "%.1f", (t - s) / n }')"
done
echo

memory_one=$(TIMED_INPUT=$corpus peak_kb "$program" --batch)
memory_ten=$(TIMED_INPUT=$work/corpus10.txt peak_kb "$program" --batch)
if [ -n "$memory_one" ]; then
  echo "peak resident memory: 1x ${memory_one} KB, 10x ${memory_ten} KB"
else
  echo "peak resident memory: not measured (/usr/bin/time is missing; apt-get install time)"
fi

# The chain of powers: each step nests the whole expression once more.
chain() {
  echo x
  for ((i = 0; i < $1; i++)); do echo 'RAISETO y'; done
}
chain 1000 >"$work/chain1000.txt"
chain 2000 >"$work/chain2000.txt"
chain_runs=$(((runs + 1) / 2))
thousand=$(TIMED_INPUT=$work/chain1000.txt median_us "$chain_runs" "$program" --batch)
two_thousand=$(TIMED_INPUT=$work/chain2000.txt median_us "$chain_runs" "$program" --batch)
echo "RAISETO y chain: 1000 steps $(in_ms "$thousand") ms, 2000 steps $(in_ms "$two_thousand") ms," \
  "ratio $(awk -v a="$thousand" -v b="$two_thousand" 'BEGIN { printf "%.2f", b / a }')"
