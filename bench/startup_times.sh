#!/usr/bin/env bash
# Start-up times of the windowed game, from the log lines "start: renderer ready after N ms"
# and "start: first frame after N ms": the main menu (--scene 1) and Classic level 1
# (--scene 3), for a returning player (consent given, first run done).
#   tests/render/with-display.sh bench/startup_times.sh [RUNS] [BASE_COMMIT]
# Warm: one data folder and one driver shader cache for all runs, filled by a run that is
# not counted. Cold: a fresh data folder and an empty driver shader cache every run (the
# files themselves stay in the system's file cache). Each figure is the median of RUNS
# runs (default 7), with the fastest and slowest beside it.
# With BASE_COMMIT, that commit is unpacked into build/startup-base/src and its game built
# there once; the two builds then run by turns, so both see the same machine load. This
# tree's build is the one scripts/test makes (build/test, or SKYWAY_BUILD_DIR).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-7}"
base="${2:-}"
jobs="${JOBS:-3}"
tree="$here/${SKYWAY_BUILD_DIR:-build/test}"
out="$here/build/startup-base"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "startup_times: no display; run it under tests/render/with-display.sh" >&2
  exit 1
fi
cmake --build "$tree" -j"$jobs" --target skyway >/dev/null
builds=("after:$tree/game/skyway")
if [ -n "$base" ]; then
  JOBS="$jobs" "$here/bench/older_build.sh" "$base" "$out" skyway
  builds=("before:$out/build/game/skyway" "${builds[@]}")
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'store set int IsFirstTime 1\nstore set int ConsentPopUp 2\n' >"$work/returning.scn"
prepare() {  # a data folder for a returning player
  mkdir -p "$1"
  "$2" --headless --data-dir "$1" --scenario "$work/returning.scn" >/dev/null 2>&1
}
# One start: prints "<renderer ready ms> <first frame ms>".
start() {  # binary data-folder shader-cache scene
  MESA_SHADER_CACHE_DIR="$3" "$1" --data-dir "$2" --scene "$4" --frames 2 2>&1 >/dev/null |
    awk '/^start: renderer ready after/ {r = $5} /^start: first frame after/ {f = $5} END {print r, f}'
}

for b in "${builds[@]}"; do
  who="${b%%:*}" bin="${b#*:}"
  prepare "$work/$who/warm" "$bin"
  for scene in 1 3; do start "$bin" "$work/$who/warm" "$work/$who/warm-cache" "$scene" >/dev/null; done
done
: >"$work/times"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
for ((i = 0; i < runs; ++i)); do
  for b in "${builds[@]}"; do
    who="${b%%:*}" bin="${b#*:}"
    for scene in 1 3; do
      echo "$who $scene warm $(start "$bin" "$work/$who/warm" "$work/$who/warm-cache" "$scene")" >>"$work/times"
      cold="$work/$who/cold-$i-$scene"
      prepare "$cold" "$bin"
      echo "$who $scene cold $(start "$bin" "$cold" "$cold/shader-cache" "$scene")" >>"$work/times"
    done
  done
done
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
python3 - "$work/times" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    p = line.split()
    if len(p) < 5:
        continue
    rows.setdefault((p[0], p[1], p[2]), []).append((int(p[3]), int(p[4])))
print("%-7s %-6s %-5s %22s %22s" % ("build", "scene", "cache", "renderer ready ms", "first frame ms"))
for scene, label in (("1", "menu"), ("3", "level")):
    for cache in ("warm", "cold"):
        for who in ("before", "after"):
            t = rows.get((who, scene, cache))
            if not t:
                continue
            cols = []
            for k in (0, 1):
                v = sorted(x[k] for x in t)
                cols.append("%6d (%4d-%4d)" % (statistics.median(v), v[0], v[-1]))
            print("%-7s %-6s %-5s %22s %22s" % (who, label, cache, cols[0], cols[1]))
PY
