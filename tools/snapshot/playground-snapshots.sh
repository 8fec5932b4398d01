#!/bin/sh
# Writes a PNG and the visible texts of every variant of every built design playground (once for
# a playground without variants) into OUT_DIR: <name>[-<variant>].png and .txt.
#   tools/snapshot/playground-snapshots.sh SNAPSHOT_PROGRAM OUT_DIR [more skorvel-snapshot options]
set -eu
program=$1
out=$2
shift 2
mkdir -p "$out"
"$program" --list-playgrounds | while read -r name variants; do
  if [ -z "$variants" ]; then
    "$program" --playground "$name" --png "$out/$name.png" --text "$out/$name.txt" "$@"
  else
    for variant in $variants; do
      "$program" --playground "$name" --variant "$variant" --png "$out/$name-$variant.png" \
        --text "$out/$name-$variant.txt" "$@"
    done
  fi
done
