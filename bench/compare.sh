#!/usr/bin/env bash
# Compares the editor with the tools people script with, in one run, and
# prints one table: for every workload the median wall time of each tool,
# the editor's figure, its target and whether the target is met.
#   replace   every foo by bar, file to file, synced: a mung script beside
#             perl -0777 -pe, sed and mawk gsub, each followed by sync FILE
#   count     lines holding foo: a mung script beside grep -c and rg -c; for
#             reference, the editor reading the file and doing nothing else
#   absent    a word that is not there, case-blind: beside rg -ci and grep -ci
#   save      open, read, save unchanged (EB, Y, EX) beside cp then sync FILE;
#             for reference, the same work in a plain program that reads the
#             whole file into memory (bench/plain_save.cpp, compiled here) and
#             the editor with its large blocks in huge pages
#   pages     <N...$;> and nP on 4 KB form-feed pages beside one page
#   loop      10000000<%A> beside mawk, perl and lua5.4 numeric loops
#   start-up  to the first prompt on a small file, beside ed and vim -u NONE
#             (bench/startup_latency.sh measures it)
#   memory    peak resident size of the replace on the 1 GB file
#   scaling   the replace on 10 MB, 100 MB and 1 GB
# The data is generated once with a fixed seed (bench/make_text.py) and kept
# in build/compare-data (or $VINKX_COMPARE_DATA) for the next run; the copies
# the workloads change live in a scratch directory beside it, deleted at the
# end. Peers that are missing are skipped with a note.
# Usage: bench/compare.sh [--runs N] [--quick] [--clean] [path to vinkx]
#   --runs N  runs of every workload, the median is shown (default 3)
#   --quick   leaves out the 1 GB rows (memory and the last scaling step)
#   --clean   deletes the 1 GB data file at the end
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=3
quick=0
clean=0
vinkx=build/vinkx
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift ;;
    --quick) quick=1 ;;
    --clean) clean=1 ;;
    *) vinkx=$1 ;;
  esac
  shift
done
. "$here/workspace.sh"
prepare_workspace "${VINKX_COMPARE_DATA:-$here/../build/compare-data}"
cleanup() {
  rm -rf "$work"
  if [ "$clean" = 1 ]; then rm -f "$data/text-1G.txt"; fi
}
trap cleanup EXIT
mb=1000000

made() {  # makes the data file $1 of $2 bytes (more arguments go to make_text.py) unless it is there
  local name=$1 size=$2
  shift 2
  if [ ! -f "$data/$name" ] || [ "$(stat -c %s "$data/$name")" != "$size" ]; then
    python3 "$here/make_text.py" "$size" "$data/$name.part" "$@"
    mv "$data/$name.part" "$data/$name"
  fi
  echo "$data/$name"
}
if [ "$quick" = 0 ]; then
  free=$(df -Pk "$data" | awk 'NR == 2 { print $4 }')
  have_big=$([ -f "$data/text-1G.txt" ] && echo 1 || echo 0)
  if [ "$free" -lt $(((3 - have_big) * 1000 * 1000)) ]; then
    echo "the 1 GB rows need about 3 GB free in $data; use --quick" >&2
    exit 1
  fi
fi
single=$(made single-100M.txt $((100 * mb)))
paged=$(made paged-100M.txt $((100 * mb)) --page-size 4096)
small=$(made text-10M.txt $((10 * mb)))
if [ "$quick" = 0 ]; then big=$(made text-1G.txt $((1000 * mb))); fi
cd "$work"

have() { command -v "$1" >/dev/null 2>&1; }

# The mung scripts: the buffer holds the file name given after the script.
esc=$'\033'
printf 'HXFHK EB\005QF%sY <FSfoo%sbar%s;> EX%s%s' "$esc" "$esc" "$esc" "$esc" "$esc" > replace.vin
printf 'HXFHK EB\005QF%sY EX%s%s' "$esc" "$esc" "$esc" > save.vin
printf 'HXFHK ER\005QF%sY 0UA J<Sfoo%s;%%A%sL> QA= EX%s%s' "$esc" "$esc" "$esc" "$esc" "$esc" > count.vin
printf 'HXFHK ER\005QF%sY 0UA J<Szqxjv%s;%%A%sL> QA= EX%s%s' "$esc" "$esc" "$esc" "$esc" "$esc" > absent.vin
printf 'HXFHK ER\005QF%sY EX%s%s' "$esc" "$esc" "$esc" > read.vin
compiler=${CXX:-c++}
plain_save=""
if have "$compiler" && "$compiler" -O2 -o plain_save "$here/plain_save.cpp" 2>/dev/null; then plain_save=$work/plain_save; fi
pages_n=$(printf 'ERin.txt%sEWg.txt%sY <Nfoo%s;> EC%s%s' "$esc" "$esc" "$esc" "$esc" "$esc")
pages_p=$(printf 'ERin.txt%sEWg.txt%sY1000000PEC%s%s' "$esc" "$esc" "$esc" "$esc")
loop=$(printf '0UA 10000000<%%A> QA=%s%s' "$esc" "$esc")

# The output goes to a file, not /dev/null: grep stops at the first match
# when it sees its output is /dev/null.
seconds() {  # the wall time in seconds of the command line given, its output kept in out.txt
  local start end
  start=$EPOCHREALTIME
  eval "$1" >out.txt 2>&1 </dev/null
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

# medians SET-UP COMMAND [SET-UP COMMAND ...]: runs every command $runs
# times, in turns, each after its own set-up, so that a busy machine weighs
# on all of them alike; prints the median time of each, one a line.
medians() {
  local i r count=$(($# / 2)) pairs=("$@") times=()
  for r in $(seq "$runs"); do
    for i in $(seq 0 $((count - 1))); do
      eval "${pairs[2 * i]}"
      times+=("$i $(seconds "${pairs[2 * i + 1]}")")
    done
  done
  for i in $(seq 0 $((count - 1))); do
    printf '%s\n' "${times[@]}" | awk -v i="$i" '$1 == i { print $2 }' | sort -g |
      awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
  done
}

lines=()
heading() { lines+=("" "$1"); }
timed() { lines+=("$(printf '  %-8s %-52s %9.3f s' "$1" "$2" "$3")"); }
note() { lines+=("  note: $1"); }
# verdict NAME FIGURE TARGET-TEXT MET(awk condition on x)
verdict() {
  lines+=("$(awk -v n="$1" -v x="$2" -v t="$3" "BEGIN { printf \"  => %-50s %8.2f   target %-14s %s\", n, x, t, ($4) ? \"met\" : \"MISSED\" }")")
}
fail() { echo "compare.sh: $1" >&2; exit 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
# The first number the editor typed in out.txt.
typed_number() { tr -d '\r' < out.txt | grep -x '[0-9]*' | head -n 1; }

fresh="cp '$single' f.txt && rm -f f.bak g.txt && sync"

# Replace every foo by bar, file to file, synced.
heading "replace every foo by bar, 100 MB, file to file, synced"
eval "$fresh"
"$vinkx" mung replace.vin f.txt >/dev/null </dev/null
perl -0777 -pe s/foo/bar/g "$single" > expected.txt
cmp -s f.txt expected.txt || fail "the replace does not give what perl gives"
names=(vinkx)
shown=("vinkx mung replace.vin f.txt")
group=("$fresh" "'$vinkx' mung replace.vin f.txt")
for peer in perl sed mawk; do
  case $peer in
    perl) line="perl -0777 -pe s/foo/bar/g f.txt > g.txt && sync g.txt" ;;
    sed) line="sed s/foo/bar/g f.txt > g.txt && sync g.txt" ;;
    mawk) line="mawk '{ gsub(/foo/, \"bar\") } 1' f.txt > g.txt && sync g.txt" ;;
  esac
  if have "$peer"; then
    names+=("$peer")
    shown+=("$line")
    group+=("$fresh" "$line")
  else
    note "$peer is not installed: skipped"
  fi
done
mapfile -t t < <(medians "${group[@]}")
best=""
for i in "${!names[@]}"; do
  timed "${names[i]}" "${shown[i]}" "${t[i]}"
  if [ "$i" -gt 0 ] && { [ -z "$best" ] || awk -v a="${t[i]}" -v b="$best" 'BEGIN { exit !(a < b) }'; }; then
    best=${t[i]}
    best_name=${names[i]}
  fi
done
v_replace=${t[0]}
if [ -n "$best" ]; then verdict "vinkx / best peer ($best_name), time" "$(ratio "$v_replace" "$best")" "<= 0.6" "x <= 0.6"; fi

# Count the lines holding foo, what grep -c and rg -c count; then an absent
# word, case-blind (the editor's searches are case-blind).
cp "$single" f.txt
for search in count absent; do
  if [ "$search" = count ]; then
    heading "count the lines holding foo, 100 MB (vinkx: <Sfoo\$;%A\$L>, one count per line as grep -c and rg -c)"
    word=foo
    flags=-c
  else
    heading "search for an absent word, case-blind, 100 MB"
    word=zqxjv
    flags=-ci
  fi
  seconds "'$vinkx' mung $search.vin f.txt" >/dev/null
  got=$(typed_number)
  expected=$(grep $flags $word f.txt || true)
  [ "$got" = "$expected" ] || fail "the $search script counts $got lines, grep $flags $expected"
  group=(: "'$vinkx' mung $search.vin f.txt" : "grep $flags $word f.txt")
  if have rg; then group+=(: "rg $flags $word f.txt"); fi
  mapfile -t t < <(medians "${group[@]}")
  timed vinkx "vinkx mung $search.vin f.txt" "${t[0]}"
  timed grep "grep $flags $word f.txt" "${t[1]}"
  if have rg; then
    timed rg "rg $flags $word f.txt" "${t[2]}"
    verdict "vinkx / rg $flags, time" "$(ratio "${t[0]}" "${t[2]}")" "<= 2" "x <= 2"
  else
    note "rg is not installed: skipped"
  fi
  if [ "$search" = count ]; then verdict "vinkx / grep -c, time" "$(ratio "${t[0]}" "${t[1]}")" "< 1" "x < 1"; fi
done
t=$(medians : "'$vinkx' mung read.vin f.txt")
timed vinkx "vinkx mung read.vin f.txt (reference: ERf\$Y\$ alone)" "$t"

# Open, read and save unchanged, beside cp and sync.
heading "open, read, save unchanged, 100 MB (EX: fsync of the new file, rename, fsync of the directory)"
eval "$fresh"
"$vinkx" mung save.vin f.txt >/dev/null </dev/null
cmp -s f.txt "$single" || fail "the save changed the file"
group=("$fresh" "'$vinkx' mung save.vin f.txt" "$fresh" "cp f.txt g.txt && sync g.txt"
  "$fresh" "GLIBC_TUNABLES=glibc.malloc.hugetlb=1 '$vinkx' mung save.vin f.txt")
if [ -n "$plain_save" ]; then group+=("$fresh" "'$plain_save' f.txt"); fi
mapfile -t t < <(medians "${group[@]}")
timed vinkx "vinkx mung save.vin f.txt" "${t[0]}"
timed cp "cp f.txt g.txt && sync g.txt" "${t[1]}"
verdict "vinkx / cp, time" "$(ratio "${t[0]}" "${t[1]}")" "<= 1.5" "x <= 1.5"
timed vinkx "the same, GLIBC_TUNABLES=glibc.malloc.hugetlb=1 (reference)" "${t[2]}"
if [ -n "$plain_save" ]; then
  timed plain "plain_save f.txt (reference: whole file in memory)" "${t[3]}"
else
  note "no C++ compiler ($compiler): the plain program's reference row is skipped"
fi

# Pages: the same bytes as 4 KB form-feed pages and as one page.
heading "pages: 100 MB in 4 KB form-feed pages beside one page of the same text"
for form in N P; do
  if [ "$form" = N ]; then text=$pages_n; shown='ERin$EWg$Y<Nfoo$;>EC'; else text=$pages_p; shown='ERin$EWg$Y1000000PEC'; fi
  for source in "$single" "$paged"; do
    cp "$source" in.txt && rm -f g.txt
    printf '%s' "$text" | "$vinkx" >/dev/null
    cmp -s g.txt "$source" || fail "$shown did not copy $source"
  done
  mapfile -t t < <(medians "cp '$single' in.txt && rm -f g.txt" "printf '%s' '$text' | '$vinkx'" \
    "cp '$paged' in.txt && rm -f g.txt" "printf '%s' '$text' | '$vinkx'")
  timed vinkx "$shown, one page" "${t[0]}"
  timed vinkx "$shown, 4 KB pages" "${t[1]}"
  verdict "speed of 4 KB pages / one page ($form)" "$(ratio "${t[0]}" "${t[1]}")" ">= 0.5" "x >= 0.5"
done
rm -f in.txt g.txt

# The counting loop.
heading "counting loop of 10^7 passes"
names=(vinkx)
shown=("0UA 10000000<%A> QA=")
group=(: "printf '%s' '$loop' | '$vinkx'")
for peer in mawk perl lua5.4; do
  case $peer in
    mawk) line="mawk 'BEGIN { a = 0; for (i = 0; i < 10000000; i++) a++; print a }'" ;;
    perl) line="perl -e 'my \$a = 0; for (my \$i = 0; \$i < 10000000; \$i++) { \$a++ } print \"\$a\\n\"'" ;;
    lua5.4) line="lua5.4 -e 'local a = 0 for i = 1, 10000000 do a = a + 1 end print(a)'" ;;
  esac
  if have "$peer"; then
    names+=("$peer")
    shown+=("$line")
    group+=(: "$line")
  else
    note "$peer is not installed: skipped"
  fi
done
mapfile -t t < <(medians "${group[@]}")
for i in "${!names[@]}"; do
  timed "${names[i]}" "${shown[i]}" "${t[i]}"
  if [ "$i" -gt 0 ]; then verdict "${names[i]} / vinkx, time" "$(ratio "${t[i]}" "${t[0]}")" "> 1" "x > 1"; fi
done

# Start-up to the first prompt, measured by bench/startup_latency.sh.
heading "start-up to the first prompt on a small file, on a pseudo-terminal (median of 100, ms)"
ms() { printf '%s\n' "$startup" | awk -v p="$1" 'index($0, p) == 1 { print $(NF - 2); exit }'; }
startup=$(bash "$here/startup_latency.sh" "$vinkx" 100 2>&1) || startup=""
v=$(ms "vinkx vink small.txt")
if [ -n "$v" ]; then
  lines+=("$(printf '  %-8s %-52s %9.3f ms' vinkx "vinkx vink small.txt" "$v")")
  verdict "vinkx, ms" "$v" "< 2" "x < 2"
  for peer in ed vim; do
    case $peer in ed) shown="ed -p '*' small.txt" ;; vim) shown="vim -u NONE small.txt" ;; esac
    t=$(ms "$shown")
    if [ -n "$t" ]; then
      lines+=("$(printf '  %-8s %-52s %9.3f ms' "$peer" "$shown" "$t")")
      verdict "$peer / vinkx, time" "$(ratio "$t" "$v")" "> 1" "x > 1"
    else
      note "$peer is not installed: skipped"
    fi
  done
else
  note "bench/startup_latency.sh could not time the start-up (it needs a C++ compiler): skipped"
fi

# Scaling of the replace, every size in turns; beside it, for reference, how
# cp and sync themselves scale from 100 MB to 1 GB on this machine.
heading "scaling of the replace (time / linear from the smaller file)"
setup() { echo "cp '$1' f.txt && rm -f f.bak g.txt && sync"; }
group=("$(setup "$small")" "'$vinkx' mung replace.vin f.txt" "$(setup "$single")" "'$vinkx' mung replace.vin f.txt")
if [ "$quick" = 0 ]; then
  rm -f expected.txt
  group+=("$(setup "$big")" "'$vinkx' mung replace.vin f.txt"
    "$(setup "$single")" "cp f.txt g.txt && sync g.txt" "$(setup "$big")" "cp f.txt g.txt && sync g.txt")
fi
mapfile -t t < <(medians "${group[@]}")
timed vinkx "replace, 10 MB" "${t[0]}"
timed vinkx "replace, 100 MB" "${t[1]}"
verdict "10 MB -> 100 MB, x linear" "$(ratio "${t[1]}" "$(ratio "${t[0]}" 0.1)")" "<= 1.2" "x <= 1.2"
if [ "$quick" = 0 ]; then
  timed vinkx "replace, 1 GB" "${t[2]}"
  verdict "100 MB -> 1 GB, x linear" "$(ratio "${t[2]}" "$(ratio "${t[1]}" 0.1)")" "<= 1.2" "x <= 1.2"
  timed cp "cp f.txt g.txt && sync g.txt, 100 MB (reference)" "${t[3]}"
  timed cp "cp f.txt g.txt && sync g.txt, 1 GB (reference)" "${t[4]}"
  lines+=("$(awk -v a="${t[4]}" -v b="${t[3]}" 'BEGIN { printf "  => %-50s %8.2f   (reference)", "cp, 100 MB -> 1 GB, x linear", a / (10 * b) }')")
  heading "peak resident memory, replace on the 1 GB file"
  cp "$big" f.txt && rm -f f.bak
  kb=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$vinkx" mung replace.vin f.txt)
  lines+=("$(printf '  %-8s %-52s %9d KB' vinkx "peak resident (ru_maxrss)" "$kb")")
  verdict "peak resident / file size" "$(ratio "$((kb * 1024))" "$((1000 * mb))")" "<= 1.1" "x <= 1.1"
  rm -f f.txt f.bak
else
  note "--quick: the 1 GB rows (the last scaling step, the peak memory) are left out"
fi

printf 'vinkx beside the tools people script with: medians of %d runs, wall time, data in %s\n' "$runs" "$data"
printf '%s\n' "${lines[@]}"
