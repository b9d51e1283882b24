#!/usr/bin/env bash
# Times the same 10^7-pass counting loop in the editor, in mawk, in perl and
# in lua5.4 (its numeric for), in one run, and prints the time of each and its
# ratio to the editor's. A peer that is not installed is skipped with a note.
# Usage: bench/compare_loops.sh [path to vinkx]   (default build/vinkx)
set -euo pipefail
vinkx=${1:-build/vinkx}
passes=10000000
runs=5

seconds() {  # runs the command given and prints its wall time in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

run_vinkx() { printf '0UA %d<%%A> QA=\033\033' "$passes" | "$vinkx"; }
run_mawk() { mawk -v n="$passes" 'BEGIN { a = 0; for (i = 0; i < n; i++) a++; print a }'; }
run_perl() { perl -e 'my $a = 0; for (my $i = 0; $i < $ARGV[0]; $i++) { $a++ } print "$a\n"' "$passes"; }
run_lua5.4() { lua5.4 -e "local a = 0 for i = 1, $passes do a = a + 1 end print(a)"; }

best() {  # the best of $runs runs
  local best="" t
  for _ in $(seq "$runs"); do
    t=$(seconds "$@")
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

v=$(best run_vinkx)
printf 'counting loop of %d passes, best of %d runs\n' "$passes" "$runs"
printf '  %-7s%.3f s\n' vinkx "$v"
for peer in mawk perl lua5.4; do
  if ! command -v "$peer" >/dev/null 2>&1; then
    printf '  %-7s(not installed, skipped)\n' "$peer"
    continue
  fi
  t=$(best "run_$peer")
  awk -v name="$peer" -v t="$t" -v v="$v" 'BEGIN { printf "  %-7s%.3f s   (%s / vinkx = %.2f)\n", name, t, name, t / v }'
done
