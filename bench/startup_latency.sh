#!/usr/bin/env bash
# Start-up latency: the time from starting the editor on a small file to its
# first prompt, on a pseudo-terminal as a user would see it, beside ed and
# vim -u NONE opening the same file in the same run (each peer is skipped
# with a note when it is not installed). The prompt is the editor's "*", ed's
# "*" (ed -p '*') and, for vim, the file's text on the screen. Every run
# starts from fork, so the time to start a program at all is shown too.
# A small helper, compiled here with c++, runs the programs on a fresh
# pseudo-terminal and times them. Not part of the suite.
# Usage: bench/startup_latency.sh [path to vinkx] [runs]   (default build/vinkx, 200)
set -euo pipefail
vinkx=$(realpath "${1:-build/vinkx}")
runs=${2:-200}
compiler=${CXX:-c++}
command -v "$compiler" >/dev/null || { echo "a C++ compiler ($compiler) is needed for the timing helper"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
{
  echo "startup latency marker line"
  for n in $(seq 2 40); do echo "line $n of a small text file for the start-up measure"; done
} > small.txt
size=$(wc -c < small.txt)

# With the command line parsed, "vinkx vink small.txt" holds the file's first
# page at the prompt (Z is its size); without, the editor's bare start is measured.
probe=$(printf 'Z=\033\033' | env -u 'VIN$INIT' -u VIN_INIT -u 'VIN$MEMORY' -u VIN_MEMORY "$vinkx" vink small.txt 2>/dev/null | tr -d '\r' | grep -x '[0-9]*' | head -n 1 || true)
rm -f vink0.tmp small.bak
if [ "$probe" = "$size" ]; then
  editor_run=("$vinkx" vink small.txt)
  editor_note="vinkx vink small.txt"
else
  editor_run=("$vinkx")
  editor_note="vinkx alone (this build's command line opens no file)"
fi

peers=()
if command -v ed >/dev/null; then peers+=("ed"); else echo "note: ed is not installed; skipped"; fi
if command -v vim >/dev/null; then peers+=("vim"); else echo "note: vim is not installed; skipped"; fi

cat > timer.cpp <<'CPP'
// Runs a program on a fresh pseudo-terminal (24 rows, 80 columns) and prints
// the microseconds from the fork to the first output that holds the sight,
// once per run; "-" as the sight times the program's exit instead. Once
// timed, the program is sent its quit keys, so that it cleans up after
// itself, and killed only when it has not ended within two seconds.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const int runs = std::atoi(argv[1]);
  const std::string sight = argv[2];
  const std::string quit = argv[3];
  for (int run = 0; run < runs; ++run) {
    winsize size = {24, 80, 0, 0};
    int master = -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      execvp(argv[4], argv + 4);
      _exit(127);
    }
    std::string seen;
    bool found = false;
    while (!found && sight != "-") {
      pollfd fd = {master, POLLIN, 0};
      if (poll(&fd, 1, 5000) <= 0) break;
      char chunk[65536];
      const ssize_t got = read(master, chunk, sizeof chunk);
      if (got <= 0) break;
      seen.append(chunk, static_cast<std::size_t>(got));
      found = seen.find(sight) != std::string::npos;
    }
    const auto end = std::chrono::steady_clock::now();
    if (sight != "-" && write(master, quit.data(), quit.size()) < 0) kill(pid, SIGKILL);
    int waited = 0;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
      char chunk[4096];
      pollfd fd = {master, POLLIN, 0};
      if (poll(&fd, 1, 10) > 0 && read(master, chunk, sizeof chunk) <= 0) usleep(1000);
      if ((waited += 10) == 2000) kill(pid, SIGKILL);
    }
    close(master);
    if (!found && sight != "-") {
      std::fprintf(stderr, "%s: no \"%s\" within 5 s\n", argv[4], sight.c_str());
      return 1;
    }
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count()));
  }
}
CPP
"$compiler" -O2 -o timer timer.cpp -lutil

# Prints the median, the fastest and the 90th percentile of the runs in ms.
measure() {
  local name=$1 sight=$2 quit=$3
  shift 3
  clean ./timer 1 "$sight" "$quit" "$@" >/dev/null
  clean ./timer "$runs" "$sight" "$quit" "$@" | sort -n | awk -v name="$name" '
    { t[NR] = $1 }
    END { printf "%-58s %8.3f %8.3f %8.3f\n", name, t[int((NR + 1) / 2)] / 1000, t[1] / 1000, t[int(NR * 0.9)] / 1000 }'
  rm -f vink0.tmp small.bak
  leftovers=$(ls -A | grep -v -x -e small.txt -e timer -e timer.cpp || true)
  [ -z "$leftovers" ] || echo "note: left behind: $leftovers"
}

# Runs a command without the variables that change what the editor does.
clean() {
  env -u 'VIN$INIT' -u 'VIN$LIBRARY' -u 'VIN$MEMORY' -u VIN_INIT -u VIN_LIBRARY -u VIN_MEMORY -u COMSPEC \
    -u VINKX_FAIL_ALLOCATION -u VINKX_TEXT_LIMIT -u VINKX_FAIL_FILE_CALL "$@"
}

export TERM=xterm
echo "$runs runs each, from fork to the first prompt on a pseudo-terminal, in ms"
printf '%-58s %8s %8s %8s\n' "" median fastest p90
measure "start of a program that does nothing (true)" - "" true
measure "$editor_note" "*" $'\003\003' "${editor_run[@]}"
if [ "${#editor_run[@]}" -gt 1 ]; then
  measure "vinkx vink /NOMEMORY small.txt (no memory file written)" "*" $'\003\003' "$vinkx" vink /NOMEMORY small.txt
fi
if [ "${#editor_run[@]}" -gt 1 ] && [ -x "$(dirname "$vinkx")/vink" ]; then
  measure "vink small.txt (the launcher, then vinkx)" "*" $'\003\003' "$(dirname "$vinkx")/vink" small.txt
fi
for peer in "${peers[@]}"; do
  case $peer in
    ed) measure "ed -p '*' small.txt" "*" $'q\n' ed -p '*' small.txt ;;
    vim) measure "vim -u NONE small.txt" "startup latency marker" $'\033:qa!\r' vim -u NONE -n small.txt ;;
  esac
done
