#!/usr/bin/env bash
# Times the editor on real files beside peer tools doing the same work, in one
# run, and prints the medians and the ratios in one table:
#   save unchanged  EBf$Y$EX              beside  cp f g && sync g (and cat f > g)
#   replace         EBf$Y$<FSfoo$bar$;>EX beside  perl, sed and mawk, then sync g
#   paged           ERp$EWg$Y1000000PEC   on 4 KB form-feed pages beside one page
#   peak memory     of the replace, beside the file's size
#   scaling         the replace on 10 MB and 100 MB (and 1 GB with --large)
# The data is generated with a fixed seed under a scratch directory that is
# deleted at the end. Peers that are missing are skipped with a note.
# Usage: bench/files_compare.sh [--large] [--runs N] [path to vinkx]   (default build/vinkx)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
large=0
runs=5
vinkx=build/vinkx
while [ $# -gt 0 ]; do
  case $1 in
    --large) large=1 ;;
    --runs) runs=$2; shift ;;
    *) vinkx=$1 ;;
  esac
  shift
done
vinkx=$(cd "$(dirname "$vinkx")" && pwd)/$(basename "$vinkx")
mb=1000000
work=$(mktemp -d "${TMPDIR:-/tmp}/vinkx-files-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

if [ "$large" = 1 ]; then
  free=$(df -Pk . | awk 'NR == 2 { print $4 }')
  if [ "$free" -lt $((4 * 1000 * 1000)) ]; then
    echo "--large needs about 4 GB free in $work; $((free / 1000)) MB are free" >&2
    exit 1
  fi
fi

seconds() {  # runs the command line given and prints its wall time in seconds
  local start end
  start=$(date +%s.%N)
  bash -c "$1" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

median() {  # the median time of $runs runs of the command line $2, each after the set-up $1
  local t times=()
  for _ in $(seq "$runs"); do
    bash -c "$1"
    times+=("$(seconds "$2")")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

peak_kb() {  # the peak resident memory in KB of the command line given
  /usr/bin/time -f '%M' bash -c "$1 >/dev/null 2>&1" 2>&1 >/dev/null | tail -n 1
}

have() { command -v "$1" >/dev/null 2>&1; }

rows=()
row() { rows+=("$(printf '%-44s %9.3f s' "$1" "$2")"); }
ratio() { rows+=("$(awk -v n="$1" -v a="$2" -v b="$3" -v t="$4" \
  'BEGIN { printf "  %-42s %9.2f     target %s", n, a / b, t }')"); }
note() { rows+=("  note: $1"); }

python3 "$here/make_text.py" $((100 * mb)) single.txt
python3 "$here/make_text.py" $((100 * mb)) paged.txt --page-size 4096
python3 "$here/make_text.py" $((10 * mb)) small.txt
fresh='cp single.txt f.txt && rm -f f.bak g.txt && sync'
edit=$(printf 'EBf.txt\033Y\033EX\033\033')
replace=$(printf 'EBf.txt\033Y\033<FSfoo\033bar\033;>EX\033\033')

# Save unchanged.
v_save=$(median "$fresh" "printf '%s' '$edit' | '$vinkx'")
cmp -s f.txt single.txt || { echo "EBf\$Y\$EX changed the file" >&2; exit 1; }
cp_save=$(median "$fresh" "cp f.txt g.txt && sync g.txt")
row "vinkx  EBf\$Y\$EX (100 MB, one page)" "$v_save"
row "cp f g && sync g" "$cp_save"
ratio "vinkx / cp" "$v_save" "$cp_save" "<= 1.5"
cat_save=$(median "$fresh" "cat f.txt > g.txt && sync g.txt")
row "cat f > g && sync g (through user memory)" "$cat_save"
ratio "vinkx / cat" "$v_save" "$cat_save" "(reference)"

# Replace every foo by bar.
v_replace=$(median "$fresh" "printf '%s' '$replace' | '$vinkx'")
perl -0777 -pe s/foo/bar/g single.txt > expected.txt
cmp -s f.txt expected.txt || { echo "the replace does not give what perl gives" >&2; exit 1; }
row "vinkx  <FSfoo\$bar\$;> and EX (100 MB)" "$v_replace"
for peer in perl sed mawk; do
  case $peer in
    perl) line="perl -0777 -pe s/foo/bar/g f.txt > g.txt && sync g.txt"; target="<= 0.6" ;;
    sed) line="sed s/foo/bar/g f.txt > g.txt && sync g.txt"; target="< 1" ;;
    mawk) line="mawk '{ gsub(/foo/, \"bar\") } 1' f.txt > g.txt && sync g.txt"; target="< 1" ;;
  esac
  if have "$peer"; then
    t=$(median "$fresh" "$line")
    row "$peer" "$t"
    ratio "vinkx / $peer" "$v_replace" "$t" "$target"
  else
    note "$peer is not installed: skipped"
  fi
done

# Pages: the same bytes as one page and as 4 KB pages, through nP.
pages=$(printf 'ERin.txt\033EWg.txt\033Y1000000PEC\033\033')
v_one=$(median "cp single.txt in.txt && rm -f g.txt" "printf '%s' '$pages' | '$vinkx'")
cmp -s g.txt single.txt || { echo "nP did not copy the single page" >&2; exit 1; }
v_paged=$(median "cp paged.txt in.txt && rm -f g.txt" "printf '%s' '$pages' | '$vinkx'")
cmp -s g.txt paged.txt || { echo "nP did not copy the pages" >&2; exit 1; }
row "vinkx  Y1000000P, one page of 100 MB" "$v_one"
row "vinkx  Y1000000P, 4 KB pages, 100 MB" "$v_paged"
ratio "pages / one page (time)" "$v_paged" "$v_one" "<= 2"

# Pages: the replace that crosses pages, <FNfoo$bar$;>, on the same bytes as
# one page and as 4 KB pages.
crossing=$(printf 'ERin.txt\033EWg.txt\033Y<FNfoo\033bar\033;>EC\033\033')
v_cross_one=$(median "cp single.txt in.txt && rm -f g.txt" "printf '%s' '$crossing' | '$vinkx'")
perl -0777 -pe s/foo/bar/g single.txt > expected.txt
cmp -s g.txt expected.txt || { echo "<FN...> did not replace in the single page" >&2; exit 1; }
v_cross_paged=$(median "cp paged.txt in.txt && rm -f g.txt" "printf '%s' '$crossing' | '$vinkx'")
perl -0777 -pe s/foo/bar/g paged.txt > expected.txt
cmp -s g.txt expected.txt || { echo "<FN...> did not replace across the pages" >&2; exit 1; }
row "vinkx  <FNfoo\$bar\$;>, one page of 100 MB" "$v_cross_one"
row "vinkx  <FNfoo\$bar\$;>, 4 KB pages, 100 MB" "$v_cross_paged"
ratio "pages / one page (time)" "$v_cross_paged" "$v_cross_one" "<= 2"

# Memory and scaling.
cp single.txt f.txt
kb=$(peak_kb "printf '%s' '$replace' | '$vinkx'")
rows+=("$(awk -v k="$kb" -v s=$((100 * mb)) \
  'BEGIN { printf "  peak resident / size, 100 MB              %9.2f     target <= 1.1 (for 1 GB)", k * 1024 / s }')")
cp small.txt f.txt
v_small=$(median "cp small.txt f.txt && rm -f f.bak && sync" "printf '%s' '$replace' | '$vinkx'")
row "vinkx  replace, 10 MB" "$v_small"
ratio "time(100 MB) / (10 x time(10 MB))" "$v_replace" "$(awk -v t="$v_small" 'BEGIN { print 10 * t }')" "~1"
if [ "$large" = 1 ]; then
  rm -f paged.txt small.txt expected.txt g.txt in.txt f.bak
  python3 "$here/make_text.py" $((1000 * mb)) big.txt
  cp big.txt f.txt && rm -f f.bak
  kb=$(peak_kb "printf '%s' '$replace' | '$vinkx'")
  rows+=("$(awk -v k="$kb" -v s=$((1000 * mb)) \
    'BEGIN { printf "  peak resident / size, 1 GB                %9.2f     target <= 1.1", k * 1024 / s }')")
  v_large=$(median "cp big.txt f.txt && rm -f f.bak && sync" "printf '%s' '$replace' | '$vinkx'")
  row "vinkx  replace, 1 GB" "$v_large"
  ratio "time(1 GB) / (10 x time(100 MB))" "$v_large" "$(awk -v t="$v_replace" 'BEGIN { print 10 * t }')" "~1"
else
  note "the 1 GB file (memory and scaling) is measured with --large"
fi

printf 'files: medians of %d runs, wall time\n' "$runs"
printf '%s\n' "${rows[@]}"
