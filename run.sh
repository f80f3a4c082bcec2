#!/usr/bin/env bash
# Bonkeroo: set up, build and play (./run.sh play) or test (./run.sh test).
set -euo pipefail
cd "$(dirname "$0")"
mode="${1:-play}"
shift || true

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < tools/debian-packages.txt
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build_dir="${BONKEROO_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BONKEROO_BUILD_TYPE:-Release}" >/dev/null
cmake --build "$build_dir" --parallel

case "$mode" in
  play) exec "$build_dir/bonkeroo" "$@" ;;
  test) cd "$build_dir" && exec ctest --output-on-failure --parallel "$(nproc)" "$@" ;;
  gallery) exec tools/gallery/gallery.sh "$build_dir" "$@" ;;
  *) echo "usage: ./run.sh [play|test|gallery] [arguments]" >&2; exit 2 ;;
esac
