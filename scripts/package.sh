#!/usr/bin/env bash
# Builds the Debian package into build-package/ (or $PHONIX_PACKAGE_DIR; an
# existing build tree there is reused as it is configured, tests and all, since
# only the program, the tools and their data are installed).
# --check also installs it with apt-get, validates its desktop entry, file type
# and metainfo, and starts the installed program offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${PHONIX_PACKAGE_DIR:-build-package}"
check=false
[ "${1:-}" = "--check" ] && check=true

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
tools=(dpkg-dev file)
$check && tools+=(desktop-file-utils appstream shared-mime-info)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

fresh=()
[ -f "$build/CMakeCache.txt" ] || fresh=(-DPHONIX_BUILD_TESTS=OFF)
PHONIX_BUILD_DIR="$build" scripts/build.sh "${fresh[@]}"
rm -f "$build"/phonix-station_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/phonix-station_*.deb)
echo "$deb"
dpkg-deb --field "$deb" Depends
$check || exit 0

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -q --reinstall "$(realpath "$deb")"
desktop-file-validate /usr/share/applications/pl.velaris.PhonixStation.desktop
appstreamcli validate --no-net /usr/share/metainfo/pl.velaris.PhonixStation.metainfo.xml
# The file type reached the MIME database: a double click on ".apm" finds the program.
grep -q 'application/x-phonix-apm:\*\.apm' /usr/share/mime/globs2
grep -q 'application/x-phonix-apm=pl.velaris.PhonixStation.desktop' \
  /usr/share/applications/mimeinfo.cache
# The installed programs carry Debian's hardening: position-independent,
# read-only relocations bound at start, stack protector, fortified calls.
hardened() {
  local program=$1 symbols
  symbols=$(readelf -sW --dyn-syms "$program")
  readelf -hW "$program" | grep -q 'Type: *DYN' || { echo "$program: not PIE"; return 1; }
  readelf -lW "$program" | grep -q GNU_RELRO || { echo "$program: no RELRO"; return 1; }
  readelf -dW "$program" | grep -Eq '\(BIND_NOW\)|\(FLAGS(_1)?\).* NOW' ||
    { echo "$program: no BIND_NOW"; return 1; }
  grep -q '__stack_chk_fail' <<<"$symbols" || { echo "$program: no stack protector"; return 1; }
  grep -Eq '__[a-z0-9_]+_chk@' <<<"$symbols" || { echo "$program: no fortified calls"; return 1; }
}
for program in /usr/bin/phonix-station /usr/bin/phonix-tool /usr/bin/phonix-sim; do
  hardened "$program"
done
test -f /usr/share/phonix-station/help/index.html
test -f /usr/share/icons/hicolor/48x48/apps/phonix-station.png
home=$(mktemp -d)
HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
  /usr/bin/phonix-station --exit-after-start
rm -rf "$home"
echo "Package check passed: $deb"
