#!/usr/bin/env bash
# Fails when a source includes a header of a layer above its own, or when
# anything below src/ui includes a Qt Widgets or Print Support header.
# Layers (a layer may include its own and those listed for it):
#   core; files, report -> core; print -> files, report; devices -> core;
#   measure -> devices; app -> files, report, measure; ui -> everything.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A allowed=(
  [core]="core"
  [files]="core files"
  [report]="core report"
  [print]="core files report print"
  [devices]="core devices"
  [measure]="core devices measure"
  [app]="core files report devices measure app"
)
qt=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
widget_headers=$(ls "$qt/QtWidgets" "$qt/QtPrintSupport" | grep -E '^Q[A-Za-z]+$' | sort -u)
failed=0
for layer in "${!allowed[@]}"; do
  while IFS=: read -r file line target; do
    if ! grep -qw "$target" <<<"${allowed[$layer]}"; then
      echo "$file:$line: $layer must not include $target/" >&2
      failed=1
    fi
  done < <(grep -rnoE '^#include "[a-z_]+/' "src/$layer" | sed -E 's/#include "([a-z_]+)\//\1/')
  while IFS=: read -r file line header; do
    if grep -qx "$header" <<<"$widget_headers"; then
      echo "$file:$line: $layer must not include the widget header <$header>" >&2
      failed=1
    fi
  done < <(grep -rnoE '^#include <Q[A-Za-z]+>' "src/$layer" | sed -E 's/#include <(Q[A-Za-z]+)>/\1/')
done
[ "$failed" -eq 0 ] && echo "Layers hold."
exit "$failed"
