#!/bin/bash
# Runs build/bench/play_timing_bench twice, without and with the stage view open full screen
# and redrawing, on a virtual X display of 1920 x 1080 (Xvfb) or, without one, on Qt's
# offscreen platform; both lines print the timing thread's figures.
# usage: bench/stage_view_timing.sh [SECONDS] [more play_timing_bench options]
set -u

seconds="${1:-60}"
shift || true
here="$(cd "$(dirname "$0")/.." && pwd)"
bench="${VAMPLET_BENCH:-$here/build/bench/play_timing_bench}"
if [ ! -x "$bench" ]; then
  echo "stage_view_timing: build it first (cmake --build build --target play_timing_bench)" >&2
  exit 1
fi
if ! "$bench" --help 2>&1 | grep -q -- --stage-view; then
  echo "stage_view_timing: this play_timing_bench was built without the window program" >&2
  exit 1
fi

if command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb)
else
  echo "stage_view_timing: no xvfb-run; the stage view draws on the offscreen platform" >&2
  run=(env QT_QPA_PLATFORM=offscreen)
fi
"${run[@]}" "$bench" --seconds "$seconds" "$@"
"${run[@]}" "$bench" --seconds "$seconds" --stage-view "$@"
