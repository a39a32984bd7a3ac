#!/usr/bin/env bash
# Lists the product functions that no path of the tool reaches: builds
# quorvex2 with one section per function and lets the linker drop every
# section the program's entry does not reach, then names the dropped
# functions of the product's own modules (the simulator, the standard and
# third-party libraries and the inline copies kept elsewhere left out).
# Virtual functions stay reachable through their tables and are not listed.
# Each is then looked up in the objects of the tests and benchmarks of an
# ordinary build (TEST_BUILD, default build): "tests" when one of them calls
# it, "none" when nothing outside the product's libraries does either.
# Usage: tools/unreached-functions.sh [BUILD_DIR] (default build-unreached);
# prints "function<TAB>module:source<TAB>tests|none" rows sorted by module
# and source.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-unreached}
tests=${TEST_BUILD:-build}
log=$(mktemp)
trap 'rm -f "$log" "$log".*' EXIT
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-ffunction-sections -fdata-sections" -DCMAKE_C_FLAGS="-ffunction-sections -fdata-sections" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,--gc-sections -Wl,--print-gc-sections -Wl,-Map=quorvex2.map" >/dev/null
rm -f "$dir/quorvex2"
cmake --build "$dir" --target quorvex2 -j "${JOBS:-8}" >"$log" 2>&1
grep "removing unused section '\.text\." "$log" |
  sed -E "s/.*section '\.text\.([^']*)' in file '([^']*)'.*/\1 \2/" |
  grep -v -E 'libqv_sim_[a-z]+\.a|\.c\.o\)$' | sort -u -k1,1 >"$log.dropped"
# An archive member that nothing needs is not loaded at all, so the linker
# drops none of its sections by name: its functions are added whole.
grep -oE '^libqv_[a-z]+\.a\([^)]*\)' "$dir/quorvex2.map" | sort -u >"$log.loaded"
for a in "$dir"/libqv_*.a; do
  lib=$(basename "$a")
  case $lib in libqv_sim_*.a) continue ;; esac
  nm -A --defined-only "$a" 2>/dev/null |
    awk -v lib="$lib" 'NR == FNR { loaded[$1] = 1; next }
      { split($1, at, ":"); m = lib "(" at[2] ")" }
      !(m in loaded) && m !~ /\.c\.o\)$/ && $2 ~ /^[TtW]$/ { print $3, m }' "$log.loaded" -
done >>"$log.dropped"
sort -u -k1,1 -o "$log.dropped" "$log.dropped"
nm "$dir/quorvex2" | awk '{print $NF}' | sort -u >"$log.kept"
awk 'NR == FNR { kept[$1] = 1; next } !($1 in kept)' "$log.kept" "$log.dropped" >"$log.dead"
find "$tests/tests" "$tests/bench" -name '*.o' -exec nm -u {} + 2>/dev/null | awk '{print $NF}' | sort -u >"$log.used"
awk 'NR == FNR { used[$1] = 1; next } { print (($1 in used) ? "tests" : "none") }' "$log.used" "$log.dead" >"$log.by"
paste -d '\t' <(awk '{print $1}' "$log.dead" | c++filt) \
              <(awk '{print $2}' "$log.dead" | sed -E 's/^lib(qv_[a-z]+)\.a\((.*)\.o\)$/\1:\2/') "$log.by" |
  grep -v -E '^(std::|__gnu|nlohmann|void std::|bool std::|_|operator)|std::__|nlohmann::|\[' |
  sort -t "$(printf '\t')" -k2,2 -k1,1
