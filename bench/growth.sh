#!/usr/bin/env bash
# Growth of the page and of a register under many small insertions, where the
# cost of each growth shows: numbering every line of 10, 100, 200 and 300 MB
# (a mung script inserting the line's number and a tab at the start of each
# line) and building a register with :^U one byte at a time, 10^6 and 10^7
# times. Every row is checked against what the work must give (the page's
# length after the numbering, the register's length) before it is timed;
# the median of the runs is shown, and the numbering's ratio of 100 MB to
# 10 MB beside its target (12, linear growth). The data comes from
# bench/make_text.py, made once and kept in build/compare-data (or
# $VINKX_COMPARE_DATA) as bench/compare.sh keeps its own. Not part of the suite.
# Usage: bench/growth.sh [--runs N] [path to vinkx]   (default 3 runs, build/vinkx)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=3
vinkx=build/vinkx
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift ;;
    *) vinkx=$1 ;;
  esac
  shift
done
. "$here/data.sh"
trap 'rm -rf "$work"' EXIT
cd "$work"
mb=1000000
esc=$'\033'

# The median wall time of $runs runs of the command line given; the output
# of the last run is kept in out.txt.
median() {
  local r start end times=()
  for r in $(seq "$runs"); do
    start=$EPOCHREALTIME
    eval "$1" >out.txt 2>&1 </dev/null
    end=$EPOCHREALTIME
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}
# The first number the editor typed in out.txt.
typed_number() { tr -d '\r' < out.txt | grep -x '[0-9]*' | head -n 1; }
fail() { echo "growth.sh: $1" >&2; exit 1; }

# The buffer holds the file name given after the script; Z= shows the
# numbered page's length.
printf 'HXFHK ER\005QF%sY J0UA<.-Z;%%A\\I\t%sL> Z= EX%s%s' "$esc" "$esc" "$esc" "$esc" > number.vin

echo "number every line (<.-Z;%A\\I<tab>\$L>), median of $runs"
declare -A took
for size in 10 100 200 300; do
  file=$(made "text-${size}M.txt" $((size * mb)))
  expected=$(awk '{ n += length(NR) + 1 } END { print n }' "$file")
  expected=$((expected + $(stat -c %s "$file")))
  took[$size]=$(median "'$vinkx' mung number.vin '$file'")
  got=$(typed_number)
  [ "$got" = "$expected" ] || fail "numbering $size MB gives a page of $got bytes, not $expected"
  printf '  %4d MB  %8.3f s\n' "$size" "${took[$size]}"
done
awk -v a="${took[100]}" -v b="${took[10]}" \
  'BEGIN { x = a / b; printf "  => 100 MB / 10 MB, time %8.2f   target <= 12   %s\n", x, x <= 12 ? "met" : "MISSED" }'

echo "a register built with :^U one byte at a time, median of $runs"
for count in 1000000 10000000; do
  printf '%d<120:^UA> :QA= EX%s%s' "$count" "$esc" "$esc" > append.vin
  t=$(median "'$vinkx' mung append.vin")
  got=$(typed_number)
  [ "$got" = "$count" ] || fail "$count appends give a register of $got bytes"
  printf '  %8d appends  %8.3f s\n' "$count" "$t"
done
