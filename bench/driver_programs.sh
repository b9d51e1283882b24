#!/usr/bin/env bash
# Times the three programs that measure the driver on realistic loops, each
# editor given running the same program in turn, best of three runs: 10^7
# passes of arithmetic on three registers, counting a character of a 10 MB
# text one character at a time with a conditional, and collecting the first
# word of each line of it into a register with :^U. The outputs of the
# editors given must agree byte for byte before anything is timed.
# Usage: bench/driver_programs.sh VINKX [VINKX ...]   (default build/vinkx)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
editors=("${@:-build/vinkx}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text=$work/text.txt
python3 "$here/make_text.py" 10000000 "$text"

declare -A programs=(
  [arithmetic]='0UA 0UB 0UC 10000000<QA+1UA QB+QA UB QC+2*QA UC> QA= QB= QC='
  [count]="ER$text\eY J 0UA Z<0A-101\"E %A\$' C> QA="
  [collect]="ER$text\eY J <.-Z; <0A-32\"E 0;' 0A:^UB\e C> 10:^UB\e L> :QB="
)

run() {  # editor program
  printf '%b\e\e' "${programs[$2]}" | "$1"
}

seconds() {
  local start end
  start=$(date +%s.%N)
  run "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

for program in arithmetic count collect; do
  expected=""
  for editor in "${editors[@]}"; do
    out=$(run "$editor" "$program" | sha256sum)
    if [ -n "$expected" ] && [ "$out" != "$expected" ]; then
      echo "$program: the output of $editor differs" >&2
      exit 1
    fi
    expected=$out
  done
  for editor in "${editors[@]}"; do
    best=""
    for _ in 1 2 3; do
      t=$(seconds "$editor" "$program")
      if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
    done
    printf '%-11s %-40s %.3f s\n' "$program" "$editor" "$best"
  done
done
