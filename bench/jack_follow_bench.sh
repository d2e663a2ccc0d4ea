#!/bin/bash
# Clock-to-chord latency of a performance that follows a keyboard's clock, at 256 and 1,024
# frames a period, each on a private JACK server (dummy driver, 48 kHz).
# usage: bench/jack_follow_bench.sh [CLOCKS]
set -u
here="$(cd "$(dirname "$0")/.." && pwd)"
bench="${VAMPLET_BENCH:-$here/build/bench/jack_follow_bench}"
if [ ! -x "$bench" ]; then
  echo "jack_follow_bench: build it first (cmake --build build --target jack_follow_bench)" >&2
  exit 1
fi
status=0
for period in 256 1024; do
  VAMPLET_JACK_PERIOD=$period "$here/scripts/with-jack.sh" "$bench" "$@" || status=$?
done
exit $status
