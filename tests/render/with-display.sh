#!/usr/bin/env bash
# Runs a command with a display: the current one, or a virtual 1280x720 one.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null; then
  echo "with-display: no display and no xvfb-run (scripts/install-deps installs xvfb)" >&2
  exit 1
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
