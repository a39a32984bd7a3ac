#!/usr/bin/env bash
# Fails when a module calls up: every layer named on the command line (in
# layer order, the top first) may use symbols of the layers after it, never of
# one before it. A layer is one static library, or several joined by "+"
# that may use each other. Usage: check-layers.sh NM STAMP LAYER...
set -euo pipefail
nm_tool=$1
stamp=$2
shift 2
libs=("$@")
# A tool or library that cannot be read is a failure of its own, never taken
# for a layering fault (exit 2, with its reason).
if ! "$nm_tool" --version >/dev/null 2>&1; then
  echo "layering: the symbol lister '$nm_tool' cannot be run" >&2
  exit 2
fi
for lib in "${libs[@]}"; do
  IFS='+' read -r -a members <<< "$lib"
  for m in "${members[@]}"; do
    [ -r "$m" ] || { echo "layering: cannot read '$m'" >&2; exit 2; }
  done
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for i in "${!libs[@]}"; do
  : > "$work/def.$i"
  : > "$work/und.$i"
  IFS='+' read -r -a members <<< "${libs[$i]}"
  for m in "${members[@]}"; do
    "$nm_tool" -g --defined-only "$m" 2>/dev/null | awk 'NF >= 3 {print $3}' >> "$work/def.$i"
    "$nm_tool" -u "$m" 2>/dev/null | awk '{print $NF}' >> "$work/und.$i"
  done
  sort -u -o "$work/def.$i" "$work/def.$i"
  sort -u -o "$work/und.$i" "$work/und.$i"
done

failed=0
n=${#libs[@]}
for ((i = 1; i < n; ++i)); do
  # What this library and those below it define satisfies its own needs.
  : > "$work/below"
  for ((k = i; k < n; ++k)); do cat "$work/def.$k" >> "$work/below"; done
  sort -u -o "$work/below" "$work/below"
  comm -23 "$work/und.$i" "$work/below" > "$work/open"
  for ((j = 0; j < i; ++j)); do
    comm -12 "$work/open" "$work/def.$j" > "$work/up"
    if [ -s "$work/up" ]; then
      failed=1
      echo "layering: ${libs[$i]##*/} uses $(wc -l < "$work/up") symbol(s) of ${libs[$j]##*/} above it, e.g.:" >&2
      head -5 "$work/up" | sed 's/^/  /' >&2
    fi
  done
done
[ "$failed" -eq 0 ] || exit 1
touch "$stamp"
