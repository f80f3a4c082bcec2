#!/usr/bin/env bash
# Runs every fuzz harness (or those named) for a time budget each, over the seeds the build
# copied from the assets; new inputs go into the build's corpus folders, crashes into the
# current folder (crash-*). Build first: cmake --build build.
#   fuzz/run.sh [SECONDS] [NAME...]      e.g. fuzz/run.sh 600 Scene Prefs
set -euo pipefail
build="${BONKEROO_BUILD_DIR:-build}"
seconds="${1:-300}"
shift || true
names=("$@")
if ((${#names[@]} == 0)); then
  for f in "$build"/fuzz-build/fuzz/fuzz_*; do names+=("${f##*/fuzz_}"); done
fi
status=0
for name in "${names[@]}"; do
  echo "== $name: $seconds s"
  ASAN_OPTIONS=detect_leaks=0 "$build/fuzz-build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=1024 -print_final_stats=1 "$build/fuzz-corpus/$name" "$build/fuzz-seeds/$name" || status=1
done
exit $status
