#!/usr/bin/env bash
# Builds one target of an older commit, once, for the scripts that run it beside this tree:
#   bench/older_build.sh COMMIT FOLDER TARGET [FILE...]
# The commit is unpacked into FOLDER/src and built in FOLDER/build (RelWithDebInfo, no tests,
# SKYWAY_OLDER_TREE defined); each FILE (a path in this tree) is copied over the older one
# first, for a benchmark both builds must share. It builds again only when the commit or
# one of the files changed, or the last build did not finish. JOBS: parallel jobs (default 3).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
commit="$1" out="$2" target="$3"
shift 3
jobs="${JOBS:-3}"
stamp="$out/built-$target"

if [ "$(cat "$out/commit" 2>/dev/null)" != "$commit" ]; then
  rm -rf "$out"
  mkdir -p "$out/src"
  git -C "$here" archive "$commit" | tar -x -C "$out/src"
  echo "$commit" >"$out/commit"
fi
for f in "$@"; do
  if ! cmp -s "$here/$f" "$out/src/$f"; then
    cp "$here/$f" "$out/src/$f"
    rm -f "$stamp"
  fi
done
if [ ! -e "$stamp" ]; then
  cmake -S "$out/src" -B "$out/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYWAY_TESTS=OFF \
    -DCMAKE_CXX_FLAGS=-DSKYWAY_OLDER_TREE >/dev/null
  cmake --build "$out/build" -j"$jobs" --target "$target" >/dev/null
  touch "$stamp"
fi
