#!/usr/bin/env bash
# One windowed frame (1280x720, high quality) in the free-roam town, in its stunt park and in
# Classic level 1 (BM_RenderFreeRoam), the three by turns ROUNDS times (default 5) on one
# display, so all three see the same machine load. Prints each one's median over the rounds
# of its median frame, the rasteriser's share, the processor time a frame takes on the game
# thread and on all threads (steadier than the clock on a busy machine), what was drawn, the
# cores and the load.
#   bench/roam_compare.sh [ROUNDS]      (SKYWAY_BUILD_DIR: the build, default build/test as scripts/test makes it)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-5}"
bin="$here/${SKYWAY_BUILD_DIR:-build/test}/bench/skyway_bench"
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
for ((i = 0; i < rounds; ++i)); do
  for where in 0 1 2; do
    "$here/tests/render/with-display.sh" "$bin" --benchmark_filter="BM_RenderFreeRoam/$where/" \
      --benchmark_format=json >"$results/$where.$i.json" 2>/dev/null
  done
done
python3 - "$results" <<'PY'
import glob, json, os, statistics, sys
rows = {}
for f in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    for b in json.load(open(f))["benchmarks"]:
        if "median_ms" in b:
            rows.setdefault(b["label"], []).append(b)
if not rows:
    sys.exit("no results: is there a display?")
first = next(iter(rows.values()))[0]
loads = [b["load"] for bs in rows.values() for b in bs]
print("machine: %d cores, load average %.1f to %.1f over the runs" % (first["cores"], min(loads), max(loads)))
print("%-22s %10s %10s %10s %8s %8s %10s %10s" % ("view", "frame ms", "raster ms", "submit ms", "main ms", "cpu ms", "draw calls", "triangles"))
for label in ("free roam: town", "free roam: stunt park", "career level 1"):
    bs = rows.get(label)
    if not bs:
        continue
    med = lambda k: statistics.median(b[k] for b in bs)
    print("%-22s %10.2f %10.2f %10.2f %8.2f %8.1f %10d %10d" % (label, med("median_ms"), med("raster_ms"), med("submit_ms"),
                                                             med("main_cpu_ms"), med("cpu_ms"), bs[-1]["draw_calls"],
                                                             bs[-1]["triangles"]))
PY
