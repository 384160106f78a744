#!/usr/bin/env bash
# Renders every category of the main window for a few sample files into OUTDIR.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:?usage: scripts/screenshots.sh OUTDIR}"
build="${PHONIX_BUILD_DIR:-build}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# A private home: the pictures neither read nor touch the user's settings and files.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Dokumenty"
samples="$home/samples"
mkdir -p "$samples"
# A sample measured against the simulator: an octave object of four positions.
"$build/phonix-sim" --meter qlm9 --lwa 92 --radius 2 --positions 4 --time-scale 20 >"$home/sim.txt" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$home"' EXIT
for _ in $(seq 50); do grep -q METER "$home/sim.txt" && break; sleep 0.1; done
mplx="$(awk '/^MPLX/ {print $2}' "$home/sim.txt")"
meter="$(awk '/^METER/ {print $2}' "$home/sim.txt")"
"$build/phonix-tool" measure "$samples/oktawy.apm" --mplx "$mplx" --meter qlm9 --meter-port "$meter" \
  --time-scale 20 --bands octave --first-band 125 --last-band 4000 --positions 4 --time 3 \
  --radius 2 >/dev/null 2>&1 || echo "sample measurement failed; pictures without a file" >&2
kill $sim 2>/dev/null || true
files=()
for f in "$samples"/*.apm; do [ -f "$f" ] && files+=("$f"); done
pages=("Dane obiektu" "Dane stanowiska" "Obiekt" "Środowisko" "Powierzchnia" "Pomiar / Wyniki" "Raport" "Aparatura" "Domyślny obiekt")
for page in "${pages[@]}"; do
  name="$(echo "$page" | tr ' /' '__' | tr -s '_')"
  "$build/phonix-station" "${files[@]}" --page "$page" --grab "$out/$name.png" 2>/dev/null
  echo "$out/$name.png"
done
