#!/usr/bin/env bash
# Adds up the time the test suite asks to sleep: runs ctest over BUILD_DIR
# (default build) with tools/sleep-meter.c preloaded into every process,
# which notes each sleep, usleep, nanosleep and relative clock_nanosleep
# request, then prints the seconds asked per program and in all for the
# build's own programs. A program killed in its sleep is counted with all it
# asked: the run-limit tests' "sleep 600" children, killed after half a
# second, are listed but left out of the sum. Not for a sanitized
# build (the sanitizers' runtime must come first). Further arguments go to
# ctest (default -j8).
# Usage: tools/sleep-meter.sh [BUILD_DIR] [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
[ $# -gt 0 ] || set -- -j8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/sleep-meter.so" tools/sleep-meter.c -ldl
SLEEPMETER_LOG="$work/sleeps" LD_PRELOAD="$work/sleep-meter.so" ctest --test-dir "$dir" "$@" >"$work/ctest.log" 2>&1 ||
  { tail -20 "$work/ctest.log"; echo "sleep-meter: the suite failed" >&2; exit 1; }
grep -E '^[0-9]+% tests passed|Total Test time' "$work/ctest.log" || true
touch "$work/sleeps"
root=$(cd "$dir" && pwd)
awk -v root="$root/" '{ s[$2] += $1; n[$2]++ }
     END { for (p in s) printf "%10.3f s %7d sleeps  %s\n", s[p] / 1e6, n[p], p }' "$work/sleeps" | sort -k1,1nr
awk -v root="$root/" 'index($2, root) == 1 { all += $1 }
     END { printf "%10.3f s in all, the programs of %s\n", all / 1e6, root }' "$work/sleeps"
