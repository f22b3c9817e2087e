#!/usr/bin/env bash
# Sets the font substitutes of the Wine prefix $WINEPREFIX. The program's windows are laid out for
# Tahoma and Segoe UI, which Wine lacks; its fallback (DejaVu Sans) is wider and clips captions.
# Measured against every caption of the three windows at 96 and 120 DPI: DejaVu Sans Condensed
# fits Tahoma's captions with the least room left over (the narrow sibling of a Verdana-like face,
# as Tahoma is of Verdana), and Carlito is the one candidate that fits Segoe UI's captions without
# needing more width or height than the controls give. Both come as Debian packages
# (fonts-dejavu-extra, fonts-crosextra-carlito), installed by scripts/deps.sh.
set -euo pipefail
: "${WINEPREFIX:?}"
# Already set: nothing to do (a Wine start costs about a second).
grep -qs '^"Segoe UI"="Carlito"' "$WINEPREFIX/system.reg" && grep -qs '^"Tahoma"="DejaVu Sans Condensed"' "$WINEPREFIX/system.reg" && exit 0
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
wine reg add "$key" /v Tahoma /t REG_SZ /d "DejaVu Sans Condensed" /f >/dev/null 2>&1
wine reg add "$key" /v "Segoe UI" /t REG_SZ /d "Carlito" /f >/dev/null 2>&1
