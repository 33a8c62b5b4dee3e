#!/bin/sh
# Wall time of a headless hour of the demo restaurant (the game's own "wallSeconds": the run
# loop, without start-up), for one or more builds, runs alternating between them so that a
# machine busy with something else weighs on each alike; prints every run and each median.
#   bench/wall_hour.sh [-s STEP] [-n RUNS] [-c CORE] BINARY...
# e.g. bench/wall_hour.sh -s 0.05 -n 5 -c 4 build/bench/src/app/restaurant /tmp/old_restaurant
set -eu
step=""; runs=5; core=0
while getopts s:n:c: opt; do
  case $opt in
    s) step="--step $OPTARG" ;;
    n) runs=$OPTARG ;;
    c) core=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-s STEP] [-n RUNS] [-c CORE] BINARY..." >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=1
while [ "$i" -le "$runs" ]; do
  n=0
  for bin in "$@"; do
    n=$((n + 1))
    rm -f "$tmp"/save.db*
    # shellcheck disable=SC2086
    RESTAURANT_ANALYTICS=off taskset -c "$core" "$bin" --headless --seconds 3600 --seed 1 $step \
      --scene "$here/content/scenes/restaurant_demo.json" --json --save "$tmp/save.db" \
      2>/dev/null | sed -n 's/.*"wallSeconds":\([0-9.]*\).*/\1/p' >>"$tmp/wall.$n"
    printf 'run %s  %s  %s s\n' "$i" "$bin" "$(tail -n 1 "$tmp/wall.$n")"
  done
  i=$((i + 1))
done
n=0
for bin in "$@"; do
  n=$((n + 1))
  printf 'median %s s  %s\n' "$(sort -n "$tmp/wall.$n" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')" "$bin"
done
