#!/usr/bin/env bash
# Builds one in-process fuzz target with clang (libFuzzer, ASan and UBSan)
# and runs it for SECONDS seconds over its seed corpus, on JOBS cores (4 by
# default; FUZZ_JOBS overrides). New inputs go to build-fuzz/corpus/TARGET,
# findings and the log (fuzz.log) to build-fuzz/findings/TARGET; the seeds in
# fuzz/corpus stay as they are. Usage: tools/fuzz.sh TARGET SECONDS
# Targets: cmdline controller userfiles simstate.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS" >&2
  exit 1
fi
target=$1
seconds=$2
jobs=${FUZZ_JOBS:-4}
build=${FUZZ_BUILD:-build-fuzz}
case "$target" in
  cmdline | controller | userfiles | simstate) ;;
  *) echo "unknown target '$target' (cmdline, controller, userfiles, simstate)" >&2; exit 1 ;;
esac
sh tools/install-deps.sh fuzz
cc=$(command -v clang-14 || command -v clang)
cxx=$(command -v clang++-14 || command -v clang++)
if [ ! -f "$build/build.ninja" ]; then
  CC=$cc CXX=$cxx cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_TESTS=OFF -DQV_STATIC_TOOL=OFF
fi
cmake --build "$build" --target "fuzz_$target" -j"$jobs"
root=$(pwd)
build=$(cd "$build" && pwd)
mkdir -p "$build/corpus/$target" "$build/findings/$target"
cd "$build/findings/$target"
# libFuzzer's fork mode: JOBS worker processes, each running inputs in
# process and replaced now and then, so that what the one-run tool leaves to
# its process's end (it frees no parsed command) does not pile up; the first
# finding stops the run. Leak reports are off for the same reason (at each
# input and at a worker's exit); the
# entropic scheduler is off because its per-run bookkeeping over the
# program's many counters cost more than the commands themselves.
# A target without a kept finding has no regressions folder yet.
kept=()
[ -d "$root/fuzz/regressions/$target" ] && kept=("$root/fuzz/regressions/$target")
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=5:detect_leaks=0}
"$build/fuzz/fuzz_$target" -fork="$jobs" -max_total_time="$seconds" -entropic=0 -detect_leaks=0 \
  -max_len=4096 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
  "$build/corpus/$target" "$root/fuzz/corpus/$target" "${kept[@]}" 2>&1 | tee -a fuzz.log
