# Sourced by the benchmark scripts that time the editor on generated data,
# with $here the bench folder and $vinkx the editor: makes $vinkx an
# absolute path (the script ends when there is no editor there), $data the
# folder the data is kept in for the next run ($data_folder when the script
# sets it, else build/compare-data or $VINKX_COMPARE_DATA) and $work a
# scratch folder in it, which the script deletes at its end; and gives made,
# which writes a data file once.
[ -x "$vinkx" ] || { echo "no editor at $vinkx: build it first (see README)" >&2; exit 1; }
vinkx=$(cd "$(dirname "$vinkx")" && pwd)/$(basename "$vinkx")
data=${data_folder:-${VINKX_COMPARE_DATA:-$here/../build/compare-data}}
mkdir -p "$data"
data=$(cd "$data" && pwd)
work=$(mktemp -d "$data/scratch.XXXXXX")

made() {  # makes the data file $1 of $2 bytes (more arguments go to make_text.py) unless it is there
  local name=$1 size=$2
  shift 2
  if [ ! -f "$data/$name" ] || [ "$(stat -c %s "$data/$name")" != "$size" ]; then
    python3 "$here/make_text.py" "$size" "$data/$name.part" "$@"
    mv "$data/$name.part" "$data/$name"
  fi
  echo "$data/$name"
}
