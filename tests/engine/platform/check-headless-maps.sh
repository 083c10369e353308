#!/bin/sh
# A headless client in a practice match has mapped no graphics driver: no GL, EGL or GL ES library, no DRI
# or gallium driver and no LLVM (which only the software rasteriser brings). SDL's own small buffer
# library (libgbm) comes with SDL itself and loads no driver.
set -eu
client="$1"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
SDL_AUDIODRIVER=dummy "$client" --headless --play practice --confirm-language eng --data-dir "$work/data" \
  --max-seconds 120 >"$work/log.txt" 2>&1 &
pid=$!
tries=0
until grep -q 'MATCH state' "$work/log.txt"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 1200 ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "the headless client never reached its match:" >&2
    cat "$work/log.txt" >&2
    exit 1
  fi
  sleep 0.1
done
cp "/proc/$pid/maps" "$work/maps.txt"
if grep -E '/libGL|/libEGL|/libOpenGL|/libglapi|_dri\.so|/libgallium|/libLLVM|/libvulkan' "$work/maps.txt"; then
  echo "the headless client has a graphics driver mapped (above)" >&2
  exit 1
fi
grep -q 'libSDL2' "$work/maps.txt" || { echo "no libSDL2 in the maps: not the client read" >&2; exit 1; }
