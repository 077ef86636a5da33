#!/usr/bin/env bash
# The batch-mode corpus in VELMAR and the nearest work in Maxima, side by
# side in one run. Each operation of the corpus (an expression line and the
# command applied to it, or a line of its own) is one Maxima statement
# (calculator_to_maxima.awk: SIMP as ratsimp, SUBS as subst, VALUE as
# float(ev(...)), TABLE as a makelist of eleven values). Both run as whole
# processes on the corpus at 1x and at 10x, turn about, several times; the
# time per operation is the slope between the medians, so that neither
# start-up counts. Prints both figures and the ratio Maxima/VELMAR.
#
# Usage: bench/compare_maxima.sh [path/to/velmar] [path/to/corpus]
# Needs Debian's maxima (`make bench` installs it). RUNS sets the runs.
set -eu

. "$(dirname "$0")/batch_common.sh"
runs=${RUNS:-5}

if ! command -v maxima >/dev/null 2>&1; then
  echo "Maxima is not installed: apt-get install maxima (make bench installs it)." >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -f "$here/calculator_to_maxima.awk" "$corpus" >"$work/operations.mac"
# The first statement defines the decimal logarithm; the rest are the
# corpus's operations.
operations=$(($(wc -l <"$work/operations.mac") - 1))
repeat_file "$corpus" 10 "$work/corpus10.txt"
{
  head -n 1 "$work/operations.mac"
  for ((i = 0; i < 10; i++)); do tail -n +2 "$work/operations.mac"; done
} >"$work/operations10.mac"

# Maxima stops a batch file at its first error: the last statement shows
# that every one before it ran.
check=$work/check.mac
{ cat "$work/operations.mac"; echo 'print("all operations done")$'; } >"$check"
if ! maxima --very-quiet --batch-string="batchload(\"$check\")\$ quit();" 2>&1 | grep -q 'all operations done'; then
  echo "Maxima did not run the translated corpus ($work/operations.mac) to its end:" >&2
  maxima --very-quiet --batch-string="batchload(\"$check\")\$ quit();" >&2 || true
  exit 1
fi

run_maxima() { maxima --very-quiet --batch-string="batchload(\"$1\")\$ quit();"; }

declare -a velmar_one velmar_ten maxima_one maxima_ten
for ((r = 0; r < runs; r++)); do
  velmar_one+=("$(TIMED_INPUT=$corpus time_once_us "$program" --batch)")
  maxima_one+=("$(time_once_us run_maxima "$work/operations.mac")")
  velmar_ten+=("$(TIMED_INPUT=$work/corpus10.txt time_once_us "$program" --batch)")
  maxima_ten+=("$(time_once_us run_maxima "$work/operations10.mac")")
done
v1=$(median "${velmar_one[@]}")
v10=$(median "${velmar_ten[@]}")
m1=$(median "${maxima_one[@]}")
m10=$(median "${maxima_ten[@]}")

per_operation() { awk -v a="$1" -v b="$2" -v n="$operations" 'BEGIN { printf "%.1f", (b - a) / (9 * n) }'; }
velmar_op=$(per_operation "$v1" "$v10")
maxima_op=$(per_operation "$m1" "$m10")
echo "$(maxima --version); corpus $corpus: $(grep -c . "$corpus") lines, $operations operations; $runs runs each, medians"
echo "VELMAR per operation: $velmar_op us   (1x $(in_ms "$v1") ms, 10x $(in_ms "$v10") ms)"
echo "Maxima per operation: $maxima_op us   (1x $(in_ms "$m1") ms, 10x $(in_ms "$m10") ms)"
echo "Maxima/VELMAR: $(awk -v v="$velmar_op" -v m="$maxima_op" 'BEGIN { printf "%.1f", m / v }')"
