#!/usr/bin/env bash
# The browser pass of scripts/test: builds the page (scripts/web --build-only) and its
# benchmark, then runs the browser tests in headless Chromium against the desktop trace of the
# same seed, and the page figures beside the native ones. Needs build/test (the plain native
# pass) for the desktop binary and benchmarks. Results in build/web/results.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="${LINESWORD_JOBS:-$(nproc)}"
LINESWORD_JOBS="$jobs" ./scripts/web --build-only
cmake --build build/web -j"$jobs" --target linesword_page_bench
(cd web && npm ci --no-audit --no-fund --silent)
out=build/web/results
rm -rf "$out"
mkdir -p "$out"
store="$(mktemp -d)"
trap 'rm -rf "$store"' EXIT
./build/test/app/linesword --headless --autoplay 1 --seed 1 --data-dir "$store" \
  --trace "$out/desktop_trace.jsonl" --log-level warn
node --test web/tests/
node web/tests/run.mjs build/web/site "$out/desktop_trace.jsonl" "$out"
node web/tests/perf.mjs build/web "$out"
