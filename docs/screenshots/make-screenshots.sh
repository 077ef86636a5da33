#!/bin/sh
# Takes the README's pictures of the sample course from a headless run:
# the title, a page of the first activity, and a practice problem after a
# wrong answer. Usage: make-screenshots.sh BUILD_DIR OUTPUT_DIR
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build/velmar-author" users new "$scratch/USERS.BKM" TEACHER
mkdir "$scratch/defers"
# Every key five seconds of the run's clock after the one before, so that
# none is typed while a page is still being drawn.
printf '%s' '{snap title}{wait 5}{Enter}{wait 5}y{wait 5}{Enter}{wait 5}{Enter}{wait 5}{snap lesson}{Enter}{wait 5}{Enter}{wait 5}{Enter}{wait 5}{Enter}{wait 5}3x+5x-2{Enter}{wait 5}SIMP{Enter}{wait 5}{F9}{wait 5}{Enter}{wait 5}x^2-9{Enter}{wait 5}{snap exercise}{Esc}{wait 5}y{wait 5}{Enter}' \
  >"$scratch/screens.keys"
status=0
(cd "$scratch" && "$build/velmar" --headless --seed=7 --keys=screens.keys \
  "$build/courses/sample.dat" USERS.BKM defers "U=Ann Lee") || status=$?
if [ "$status" -ne 255 ]; then
  echo "make-screenshots.sh: the run ended with $status, not with EXIT" >&2
  exit 1
fi
for name in title lesson exercise; do cp "$scratch/$name.png" "$out/$name.png"; done
