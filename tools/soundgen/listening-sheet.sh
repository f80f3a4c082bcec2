#!/bin/sh
# Writes a listening sheet of every built clip: the WAV, its spectrogram and a table of length,
# peak and loudness, to judge the sounds by ear and eye. Needs sox.
#   tools/soundgen/listening-sheet.sh [SOUNDS_DIR] [OUT_DIR]
set -eu
sounds=${1:-build/sounds}
out=${2:-build/listening-sheet}
command -v sox >/dev/null || { echo "listening-sheet: needs sox (apt-get install sox)" >&2; exit 2; }
mkdir -p "$out"
table="$out/sheet.md"
{
  echo "| clip | length s | peak dBFS | RMS dBFS |"
  echo "|---|---:|---:|---:|"
} >"$table"
for wav in "$sounds"/*.wav; do
  name=$(basename "$wav" .wav)
  cp "$wav" "$out/$name.wav"
  sox "$wav" -n spectrogram -x 800 -y 257 -z 90 -t "$name" -o "$out/$name.png"
  stats=$(sox "$wav" -n stats 2>&1)
  field() { echo "$stats" | awk -v k="$1" 'index($0, k) == 1 { print $NF }'; }
  printf '| %s | %.2f | %s | %s |\n' "$name" "$(soxi -D "$wav")" "$(field 'Pk lev dB')" "$(field 'RMS lev dB')" >>"$table"
done
echo "listening sheet: $table"
