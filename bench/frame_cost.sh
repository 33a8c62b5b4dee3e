#!/bin/sh
# Instructions per frame of each benchmark scene, by callgrind: the difference between runs of
# N and 2N frames after the same warm-up, divided by N, and per agent.
#   bench/frame_cost.sh [BENCH_BINARY] [FRAMES] [SCENE...]
# e.g. bench/frame_cost.sh build/bench/bench/restaurant_bench 1200 demo stress 1x 2x 4x 8x 16x
# A window of 1,200 frames (20 game seconds) is the default: with 300 the figure swings by some
# 15 % with how many agents happen to walk in it.
set -eu
bin=${1:-build/bench/bench/restaurant_bench}
frames=${2:-1200}
shift 2 2>/dev/null || shift $#
scenes=${*:-demo stress 1x 2x 4x 8x 16x}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
count() {  # scene frames -> total instructions (and agents in $tmp/agents)
  valgrind --tool=callgrind --toggle-collect='engine::Scene::Frame*' \
    --callgrind-out-file="$tmp/out" "$bin" --exact "$1" "$2" >"$tmp/agents" 2>"$tmp/log"
  sed -n 's/^summary: //p' "$tmp/out"
}
printf '%-8s %8s %14s %12s\n' scene agents instr/frame instr/agent
for s in $scenes; do
  a=$(count "$s" "$frames")
  b=$(count "$s" $((frames * 2)))
  agents=$(sed -n 's/^agents //p' "$tmp/agents")
  per=$(( (b - a) / frames ))
  printf '%-8s %8s %14s %12s\n' "$s" "$agents" "$per" $(( per / agents ))
done
