#!/usr/bin/env bash
# Fails when a file includes one of a floor above its own: every floor named
# on the command line (a directory under ROOT, in layer order, the top first)
# may include files of the floors after it, never of one before it. A floor
# is one directory, or several joined by "+" that may include each other.
# A file of a directory not named is not checked, nor is an include of one.
# Usage: check-includes.sh ROOT STAMP FLOOR...
set -euo pipefail
root=$1
stamp=$2
shift 2
floors=("$@")
for floor in "${floors[@]}"; do
  IFS='+' read -r -a dirs <<< "$floor"
  for d in "${dirs[@]}"; do
    [ -d "$root/$d" ] || { echo "layering: cannot read the directory '$root/$d'" >&2; exit 2; }
  done
done

failed=0
n=${#floors[@]}
for ((i = 1; i < n; ++i)); do
  IFS='+' read -r -a mine <<< "${floors[$i]}"
  for d in "${mine[@]}"; do
    for ((j = 0; j < i; ++j)); do
      IFS='+' read -r -a above <<< "${floors[$j]}"
      for a in "${above[@]}"; do
        # file:line:#include "a/..." for every include of a file of a.
        hits=$(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' --include='*.c' \
                 "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$a/" "$d" || true)
        [ -n "$hits" ] || continue
        failed=1
        while IFS= read -r h; do
          file=${h%%:*}
          inc=$(printf '%s\n' "$h" | sed -E 's/^[^:]*:[0-9]*:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/')
          echo "layering: $file includes $inc of $a above it" >&2
        done <<< "$hits"
      done
    done
  done
done
[ "$failed" -eq 0 ] || exit 1
touch "$stamp"
