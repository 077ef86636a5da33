# What the batch benchmarks share, sourced by batch_bench.sh and
# compare_maxima.sh: their arguments (the program and the corpus) and the
# timing helpers. Times are whole processes measured by the shell's
# microsecond clock, in microseconds.

export LC_ALL=C  # EPOCHREALTIME with a decimal point

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-build-bench/velmar}
corpus=${2:-$here/batch_corpus.txt}
if [ ! -f "$program" ] || [ ! -x "$program" ]; then
  echo "No program at $program: run \`make bench\` first." >&2
  exit 1
fi
if [ ! -r "$corpus" ]; then
  echo "Cannot read the corpus $corpus." >&2
  exit 1
fi

# Microseconds in a reading of the shell's clock ($EPOCHREALTIME).
in_microseconds() { echo $((10#${1%.*} * 1000000 + 10#${1#*.})); }

# Microseconds of one run of the command "$@" with standard input from
# $TIMED_INPUT (default /dev/null) and its output thrown away. The clock is
# read in this shell right before and after, so that nothing but the
# command's own process lies between the readings.
time_once_us() {
  local input=${TIMED_INPUT:-/dev/null} start end
  start=$EPOCHREALTIME
  "$@" <"$input" >/dev/null 2>&1
  end=$EPOCHREALTIME
  echo $(($(in_microseconds "$end") - $(in_microseconds "$start")))
}

# The median of the numbers given as arguments.
median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# The median microseconds of $1 runs of the command that follows.
median_us() {
  local runs=$1 times=() i
  shift
  for ((i = 0; i < runs; i++)); do times+=("$(time_once_us "$@")"); done
  median "${times[@]}"
}

# Writes $2 copies of the file $1 to the file $3.
repeat_file() {
  local i
  : >"$3"
  for ((i = 0; i < $2; i++)); do cat "$1" >>"$3"; done
}

# Microseconds as milliseconds with two decimals, or with `us` as microseconds with one.
in_ms() { awk -v t="$1" 'BEGIN { printf "%.2f", t / 1000 }'; }
in_us() { awk -v t="$1" 'BEGIN { printf "%.1f", t }'; }

# The peak resident memory in kilobytes of one run of the command "$@"
# (with $TIMED_INPUT on standard input); empty without /usr/bin/time.
peak_kb() {
  local input=${TIMED_INPUT:-/dev/null}
  [ -x /usr/bin/time ] || return 0
  /usr/bin/time -f '%M' "$@" <"$input" 2>&1 >/dev/null | tail -n 1
}
