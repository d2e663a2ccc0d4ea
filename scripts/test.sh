#!/usr/bin/env bash
# Installs what is missing, builds Vamplet with its tests and runs every test through ctest.
# With CI=true (or --sanitize) the tests are built and run a second time under
# AddressSanitizer and UndefinedBehaviorSanitizer; with CI=true the Debian package is built
# and checked with lintian as well (scripts/package.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=false
package=false
if [ "${CI:-}" = true ]; then
  sanitize=true
  package=true
elif [ "${1:-}" = --sanitize ]; then
  sanitize=true
fi
jobs=$(nproc)
failed=false
second_runs=0

"$root/scripts/install-deps.sh" test

# Qt tests run on the offscreen platform; nothing needs a display or a sound card.
ctest_in() {
  local build=$1
  shift
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --timeout 300 "$@"
}

# The tests labelled realtime (the timing thread's, the JACK ones, the command line's Ctrl-C)
# run one at a time, after the others; only they get a second run, when the machine stalled
# one, and each second run is named here and counted at the end. A fault fails both runs.
run_realtime_tests() {
  local build=$1
  shift
  ctest_in "$build" -L realtime "$@" && return 0
  local list="$build/Testing/Temporary/LastTestsFailed.log" name
  if [ ! -s "$list" ]; then
    failed=true
    return 0
  fi
  while IFS= read -r name; do
    echo "SECOND RUN (real-time test): ${name#*:}"
    second_runs=$((second_runs + 1))
  done <"$list"
  ctest_in "$build" --rerun-failed || failed=true
}

run_suite() {
  local build=$1
  shift
  cmake -S "$root" -B "$build" "$@" >/dev/null
  cmake --build "$build" -j"$jobs"
  ctest_in "$build" -j"$jobs" -LE realtime || failed=true
  run_realtime_tests "$build"
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if $sanitize; then
  # The timing thread and the window's thread share the chart copy, the tempo and the stop
  # flag: ThreadSanitizer checks the tests that run both.
  echo "== The timing thread's tests under ThreadSanitizer"
  cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DVAMPLET_TSAN=ON \
    -DVAMPLET_BUILD_APP=OFF >/dev/null
  cmake --build "$root/build-tsan" -j"$jobs" --target vamplet_timing_thread_tests
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_realtime_tests "$root/build-tsan" -R TimingThreadTest
  echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVAMPLET_SANITIZE=ON
fi
if $package && ! $failed; then
  echo "== The Debian package, checked with lintian"
  "$root/scripts/package.sh"
fi
echo "== Real-time tests given a second run: $second_runs"
if $failed; then
  echo "== Some tests failed" >&2
  exit 1
fi
