#!/bin/sh
# Instructions per frame of each benchmark scene, by callgrind: the difference between runs of
# N and 2N frames after the same warm-up, divided by N, and per agent.
#   bench/frame_cost.sh [BENCH_BINARY] [FRAMES] [SCENE...]
# e.g. bench/frame_cost.sh build/bench/bench/restaurant_bench 1200 demo stress 1x 2x 4x 8x 16x
# A window of 1,200 frames (20 game seconds) is the default: with 300 the figure swings by some
# 15 % with how many agents happen to walk in it.
# The cost an agent splits in two: the crowd's step, paid only for walkers it steers round
# others, given per steered walker step; and all the rest, per agent. The share of walker steps
# that the crowd steers follows from how many walkers meet, which the layout decides.
set -eu
bin=${1:-build/bench/bench/restaurant_bench}
frames=${2:-1200}
shift 2 2>/dev/null || shift $#
scenes=${*:-demo stress 1x 2x 4x 8x 16x}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# scene frames -> "total crowd steered alone" over the run (and agents in $tmp/printed)
count() {
  valgrind --tool=callgrind --toggle-collect='engine::Scene::Frame*' \
    --callgrind-out-file="$tmp/out" "$bin" --exact "$1" "$2" >"$tmp/printed" 2>"$tmp/log"
  total=$(sed -n 's/^summary: //p' "$tmp/out")
  crowd=$(callgrind_annotate --inclusive=yes --threshold=100 "$tmp/out" 2>/dev/null |
    sed -n 's/^ *\([0-9,]*\) .*:dtCrowd::update(float.*/\1/p' | head -1 | tr -d ,)
  echo "$total ${crowd:-0} $(sed -n 's/^steered //p' "$tmp/printed") $(sed -n 's/^alone //p' "$tmp/printed")"
}
printf '%-8s %8s %12s %12s %16s %12s %14s\n' scene agents instr/frame instr/agent \
  crowd/steered rest/agent steered-share
for s in $scenes; do
  set -- $(count "$s" "$frames")
  a_total=$1 a_crowd=$2 a_steered=$3 a_alone=$4
  set -- $(count "$s" $((frames * 2)))
  agents=$(sed -n 's/^agents //p' "$tmp/printed")
  per=$(( ($1 - a_total) / frames ))
  crowd=$(( ($2 - a_crowd) / frames ))
  steered=$(( $3 - a_steered ))
  walked=$(( steered + $4 - a_alone ))
  per_steered=$(( steered > 0 ? ($2 - a_crowd) / steered : 0 ))
  share=$(( walked > 0 ? 1000 * steered / walked : 0 ))
  printf '%-8s %8s %12s %12s %16s %12s %12s.%s%%\n' "$s" "$agents" "$per" $(( per / agents )) \
    "$per_steered" $(( (per - crowd) / agents )) $(( share / 10 )) $(( share % 10 ))
done
