#!/bin/sh
# A headless client runs to the lobby with SDL's disk audio driver: had it opened a device, the driver's
# output file would exist afterwards.
set -eu
client="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/device.raw" \
  "$client" --headless --exit-in-lobby --confirm-language eng --data-dir "$work/data" --max-seconds 60
if [ -e "$work/device.raw" ]; then
  echo "the headless client opened an audio device" >&2
  exit 1
fi
