#!/usr/bin/env bash
# Times the same 10^7-pass counting loop in the editor, in mawk and in perl,
# in one run, and prints the time of each and the ratios.
# Usage: bench/compare_loops.sh [path to vinkx]   (default build/vinkx)
set -euo pipefail
vinkx=${1:-build/vinkx}
passes=10000000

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

best() {  # the best of three runs
  local best="" t
  for _ in 1 2 3; do
    t=$(seconds "$@")
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

v=$(best run_vinkx)
m=$(best run_mawk)
p=$(best run_perl)
printf 'counting loop of %d passes, best of three runs\n' "$passes"
awk -v v="$v" -v m="$m" -v p="$p" 'BEGIN {
  printf "  vinkx  %.3f s\n  mawk   %.3f s   (mawk / vinkx = %.2f)\n  perl   %.3f s   (perl / vinkx = %.2f)\n", v, m, m / v, p, p / v
}'
