#!/usr/bin/env bash
# Texts past 2 GiB for real, not through the test switch: a register that the
# page doubles into stops short of INT32_MAX bytes with MEM, the refused
# insertion of it leaves a length that FR refuses with DTB, the lengths read
# afterwards are those of the texts as they stand, ^Z stops at INT32_MAX, and
# the page itself stops at 2^30 bytes with MEM when doubling would pass the
# limit. Needs about 3 GiB of memory and some seconds; not part of the suite.
# Usage: bench/large_texts.sh [path to vinkx]   (default build/vinkx)
set -euo pipefail
vinkx=${1:-build/vinkx}
E=$'\033'
failures=0

# Runs the keys and compares the whole output, CRs dropped, with the lines
# given; the program must end with status 1, which tells that a command
# string of the input failed (each of these fails with MEM).
check() {
  local name=$1 keys=$2 expected actual start end status=0
  shift 2
  expected=$(printf '%s\n' "$@")
  start=$(date +%s.%N)
  actual=$(printf '%s' "$keys" | "$vinkx" | tr -d '\r') || status=$?
  end=$(date +%s.%N)
  if [ "$status" -ne 1 ]; then
    printf 'FAIL  %s: exit status %d\n' "$name" "$status"
    failures=$((failures + 1))
  elif [ "$actual" = "$expected" ]; then
    awk -v n="$name" -v a="$start" -v b="$end" 'BEGIN { printf "ok    %-58s %6.2f s\n", n, b - a }'
  else
    printf 'FAIL  %s\n--- expected\n%s\n--- actual\n%s\n' "$name" "$expected" "$actual"
    failures=$((failures + 1))
  fi
}

mem='?MEM   Memory overflow'
page=$((1 << 28))               # the page after 28 doublings
register=$((7 * page))          # the eighth copy would make 2^31 bytes
second=$((4 * (page + 3)))      # register b: the page after Ixyz, four times
total=$((5 + register + second))
capped=$((total < 2147483647 ? total : 2147483647))

check "a register past 2 GiB: MEM, then DTB from FR; ^Z stops" \
  "Ia$E${E}28<HXaGa>$E${E}HXa8<:HXa>$E${E}Ga$E${E}FR$E${E}Ixyz$E$E:Qa=Z=.=^S=$E${E}HXb3<:HXb>$E$E:Qb=$E$E^Z=$E$E" \
  '*Ia$$' '*28<HXaGa>$$' '*HXa8<:HXa>$$' "$mem" '*Ga$$' "$mem" '*FR$$' '?DTB   Delete too big' \
  '*Ixyz$$' '*:Qa=Z=.=^S=$$' "$register" $((page + 3)) $((page + 3)) -3 \
  '*HXb3<:HXb>$$' '*:Qb=$$' "$second" '*^Z=$$' "$capped" '*'

check "the page stops at 2^30 bytes with MEM" \
  "Ia$E${E}31<HXaGa>$E${E}Z=:Qa=$E$E" \
  '*Ia$$' '*31<HXaGa>$$' "$mem" '*Z=:Qa=$$' $((1 << 30)) $((1 << 30)) '*'

exit $((failures > 0))
