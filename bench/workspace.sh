# Sourced by the comparison scripts. prepare_workspace makes $vinkx, the
# editor to time, an absolute name (refusing one that is not built), $data
# the data folder given (made when missing) as an absolute name, and $work a
# fresh scratch folder inside it.
prepare_workspace() {
  [ -x "$vinkx" ] || { echo "no editor at $vinkx: build it first (see README)" >&2; exit 1; }
  vinkx=$(cd "$(dirname "$vinkx")" && pwd)/$(basename "$vinkx")
  mkdir -p "$1"
  data=$(cd "$1" && pwd)
  work=$(mktemp -d "$data/scratch.XXXXXX")
}
