#!/usr/bin/env bash
# Frame time of the 600-frame drive of Classic level 1 (BM_DriveFrame), this tree beside an
# older commit, in one run on one virtual display, so both see the same machine load.
#   bench/frame_compare.sh [BASE_COMMIT] [ROUNDS]
# BASE_COMMIT (default 67086cd, the renderer before the new looks and the faster shading) is
# unpacked with its own assets into build/frame-base/src and built there once (skyway_bench
# with this tree's drive benchmark and its bench world added); this tree's build is the one
# scripts/test makes (build/test, or SKYWAY_BUILD_DIR).
# The two run by turns, ROUNDS times each (default 3); the table shows each one's best median
# and p95 at low and high quality, the processor time a frame takes on all threads and on the
# game thread, the core count and the rasteriser's thread count (LP_NUM_THREADS, else one a core).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
base="${1:-67086cd}"
rounds="${2:-3}"
jobs="${JOBS:-3}"
out="$here/build/frame-base"
tree="$here/${SKYWAY_BUILD_DIR:-build/test}"  # this tree's build, as scripts/test makes it

JOBS="$jobs" "$here/bench/older_build.sh" "$base" "$out" skyway_bench \
  bench/drive_frame_bench.cpp bench/BenchWorld.h bench/BenchWorld.cpp
cmake --build "$tree" -j"$jobs" --target skyway_bench >/dev/null

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
for ((i = 0; i < rounds; ++i)); do
  for who in before after; do
    bin="$tree/bench/skyway_bench"
    [ "$who" = before ] && bin="$out/build/bench/skyway_bench"
    "$here/tests/render/with-display.sh" "$bin" --benchmark_filter=BM_DriveFrame --benchmark_format=json \
      >"$results/$who.$i.json" 2>/dev/null
  done
done
python3 - "$results" <<'PY'
import glob, json, os, sys
best = {}
machine = None
for f in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    who = os.path.basename(f).split(".")[0]
    for b in json.load(open(f))["benchmarks"]:
        if "median_ms" not in b:
            continue
        q = "high" if "/2/" in b["name"] else "low"
        machine = (b["cores"], b["raster_threads"], b.get("label", "").split(" ", 1)[-1])
        key = (who, q)
        if key not in best or b["median_ms"] < best[key]["median_ms"]:
            best[key] = b
print("machine: %d cores, software rasteriser threads %d, %s" % machine)
print("%-7s %-5s %10s %8s %14s %13s %11s" % ("build", "qual", "median ms", "p95 ms", "cpu ms/frame", "game thread", "draw calls"))
for q in ("low", "high"):
    for who in ("before", "after"):
        b = best.get((who, q))
        if b:
            print("%-7s %-5s %10.2f %8.2f %14.2f %13.2f %11d" % (who, q, b["median_ms"], b["p95_ms"], b["cpu_ms"],
                                                             b.get("main_cpu_ms", 0), b["draw_calls"]))
PY
