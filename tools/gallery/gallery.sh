#!/usr/bin/env bash
# Plays each story beat and pictures it at 1280x720 and at a phone's 2340x1080, then lays each
# size out on a contact sheet: gallery/<size>/*.png and gallery/sheet-<size>.png.
#   tools/gallery/gallery.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-build}" && pwd)"
out="$(mkdir -p "${2:-gallery}" && cd "${2:-gallery}" && pwd)"
# Each play script with the scene it starts in.
runs=("House_1 house_1.txt" "Outside_1 outside_1.txt" "Mart_1 mart.txt" "Outside_2 outside_2.txt"
      "House_2 house_2.txt" "Outside_3 outside_3.txt" "Bus bus.txt" "Restart restart.txt")
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
# A phone is played by touch, so its pictures show the touch controls: a tap on the open screen
# before the first line (not on the restart screen, where any tap is the way back in), and the
# same tap wherever the desktop run clicks.
touch_version() {
  [[ $2 != Restart ]] && printf 'finger-down 0 0.5 0.35\nfinger-up 0\n'
  sed 's/^click\b\(.*\)$/finger-down 0 0.5 0.35\nfinger-up 0\1/' "$1"
}
for size in 1280x720 2340x1080; do
  mkdir -p "$out/$size"
  # Four runs at a time: each is a game drawing on the processor.
  n=0
  for run in "${runs[@]}"; do
    read -r scene script <<<"$run"
    # Stills need no more than 30 steps a second of story; the scripts play the same at 30.
    (data="$(mktemp -d)"
     play="$here/$script"
     if [[ $size == 2340x1080 ]]; then play="$data.$script"; touch_version "$here/$script" "$scene" >"$play"; fi
     cd "$out/$size" && "$build/bonkeroo" --window "$size" --fps 30 --data-dir "$data" --scene "$scene" \
       --script "$play" >"$out/$size/$scene.log" 2>&1 ||
       echo "gallery: $scene at $size did not run through (see $out/$size/$scene.log)" >&2
     rm -rf "$data" "$data.$script") &
    if (( ++n % 4 == 0 )); then wait; fi
  done
  wait
  width=320
  [[ $size == 2340x1080 ]] && width=416
  "$build/tools/contactsheet/contactsheet" "$out/sheet-$size.png" 5 "$width" "$out/$size"/*.png
  echo "gallery: $out/sheet-$size.png"
done
