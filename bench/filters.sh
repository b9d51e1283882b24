#!/usr/bin/env bash
# Times the editor as a filter and across many files at once, and prints one
# table of median wall times with the targets:
#   many files  every "foo" replaced by "bar" in COUNT files of 1 MB, run by
#               xargs -0 -P JOBS -n1: a mung script (EB, which syncs every
#               save) beside sed -i and perl -pi, each followed by sync FILE,
#               and the same mung script one file at a time (xargs -P1);
#               target: at most 0.6x sed's time, and a speed-up near JOBS;
#               for reference, sed one file at a time: the speed-up that the
#               file system leaves to programs that sync every file, and the
#               least durable save of each file (bench/plain_save.cpp: read,
#               a new copy synced, renamed over, the directory synced), the
#               floor under any editor that makes every save durable
#   filter      the same replace over 100 MB through a pipe in and out
#               (ER-, EW-) beside the replace file to file (EB ... EX);
#               target: at most the file-to-file time
# Every run starts from a fresh copy of the files, made durable before the
# clock starts. The data is generated once with a fixed seed
# (bench/make_text.py) into build/filters-data (or $VINKX_FILTERS_DATA).
# Usage: bench/filters.sh [--runs N] [--files COUNT] [--jobs JOBS] [path to vinkx]
#   --runs N       runs of every workload, the median is shown (default 3)
#   --files COUNT  files of 1 MB (default 1000)
#   --jobs JOBS    runs at once (default: the number of cores)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=3
count=1000
jobs=$(nproc)
vinkx=build/vinkx
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift ;;
    --files) count=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    *) vinkx=$1 ;;
  esac
  shift
done
data_folder=${VINKX_FILTERS_DATA:-$here/../build/filters-data}
. "$here/data.sh"
trap 'rm -rf "$work"' EXIT
export VINKX=$vinkx FIX=$work/files.vin

made text-1M.txt 1000000 --seed 21 >/dev/null
made text-100M.txt 100000000 --seed 21 >/dev/null

printf 'HXF HK EB^EQF\033 Y <FNfoo\033bar\033;> EX\033\033' > "$work/files.vin"
printf 'ER-\033EW-\033 Y <FNfoo\033bar\033;> EX\033\033' > "$work/filter.vin"

fresh_files() {  # COUNT copies of the 1 MB file, durable
  rm -rf "$work/files"
  mkdir "$work/files"
  for ((k = 0; k < count; k++)); do cp "$data/text-1M.txt" "$work/files/f$k.txt"; done
  sync
}

seconds() {  # wall time of the command, in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

median() { sort -g | awk '{v[NR] = $1} END {printf "%.3f", v[int((NR + 1) / 2)]}'; }

over_files() {  # runs the shell command $2 on every file ("$1" there), $1 at once
  find "$work/files" -name '*.txt' -print0 | xargs -0 -P"$1" -n1 sh -c "$2" sh
}

vinkx_files() { over_files "$1" '"$VINKX" mung "$FIX" "$1"'; }
sed_files() { over_files "$1" 'sed -i s/foo/bar/g "$1" && sync "$1"'; }
perl_files() { over_files "$jobs" 'perl -pi -e s/foo/bar/g "$1" && sync "$1"'; }
c++ -O2 -o "$work/plain_save" "$here/plain_save.cpp"
export PLAIN_SAVE=$work/plain_save
floor_files() { over_files "$jobs" '"$PLAIN_SAVE" "$1"'; }

time_files() {  # median over the runs of the workload $1 with its arguments
  local times=""
  for ((r = 0; r < runs; r++)); do
    fresh_files
    times+="$(seconds "$@")"$'\n'
  done
  printf '%s' "$times" | median
}

check_files() {  # the editor's files hold what sed makes of them
  fresh_files
  vinkx_files "$jobs"
  sed s/foo/bar/g "$data/text-1M.txt" | cmp -s - "$work/files/f0.txt" || { echo "the editor's replace differs from sed's" >&2; exit 1; }
}

filter_pipe() { cat "$data/text-100M.txt" | "$vinkx" mung "$work/filter.vin" | cat > "$work/filtered.txt"; }
filter_file() { "$vinkx" mung "$work/files.vin" "$work/one/f.txt"; }

time_filter() {
  local times=""
  for ((r = 0; r < runs; r++)); do
    rm -rf "$work/one" "$work/filtered.txt"
    mkdir "$work/one"
    cp "$data/text-100M.txt" "$work/one/f.txt"
    sync
    times+="$(seconds "$1")"$'\n'
  done
  printf '%s' "$times" | median
}

check_files
t_vinkx=$(time_files vinkx_files "$jobs")
t_one=$(time_files vinkx_files 1)
t_sed=$(time_files sed_files "$jobs")
t_sed_one=$(time_files sed_files 1)
t_perl=$(time_files perl_files)
t_floor=$(time_files floor_files)
rm -rf "$work/files"
t_pipe=$(time_filter filter_pipe)
sed s/foo/bar/g "$data/text-100M.txt" | cmp -s - "$work/filtered.txt" || { echo "the filter's output differs from sed's" >&2; exit 1; }
t_file=$(time_filter filter_file)

verdict() { [ "$(echo "$1" | bc -l)" = 1 ] && echo met || echo MISSED; }
ratio=$(echo "$t_vinkx / $t_sed" | bc -l)
speedup=$(echo "$t_one / $t_vinkx" | bc -l)
sed_speedup=$(echo "$t_sed_one / $t_sed" | bc -l)
printf '%s files of 1 MB, %s at once; median of %s runs, seconds\n' "$count" "$jobs" "$runs"
printf '| workload | time | target | |\n| --- | --- | --- | --- |\n'
printf '| vinkx mung, xargs -P%s | %s | <= 0.6x sed (%.2fx) | %s |\n' "$jobs" "$t_vinkx" "$ratio" "$(verdict "$ratio <= 0.6")"
printf '| sed -i + sync, xargs -P%s | %s | | |\n' "$jobs" "$t_sed"
printf '| perl -pi + sync, xargs -P%s | %s | | |\n' "$jobs" "$t_perl"
printf '| durable save alone, xargs -P%s | %s | for reference: %.2fx sed | |\n' "$jobs" "$t_floor" \
  "$(echo "$t_floor / $t_sed" | bc -l)"
printf '| vinkx mung, one at a time | %s | speed-up near %s (%.1fx) | %s |\n' "$t_one" "$jobs" "$speedup" \
  "$(verdict "$speedup >= 0.75 * $jobs")"
printf '| sed -i + sync, one at a time | %s | for reference: its speed-up %.1fx | |\n' "$t_sed_one" "$sed_speedup"
printf '| filter, 100 MB through a pipe | %s | <= file to file | %s |\n' "$t_pipe" "$(verdict "$t_pipe <= $t_file")"
printf '| replace, 100 MB file to file | %s | | |\n' "$t_file"
