#!/usr/bin/env bash
# Sets up the fonts of the Wine prefix $WINEPREFIX.
#
# Font substitutes: the program's windows are laid out for Tahoma and Segoe UI, which Wine lacks;
# its fallback (DejaVu Sans) is wider and clips captions. Measured against every caption of the
# three windows at 96 and 120 DPI: DejaVu Sans Condensed fits Tahoma's captions with the least
# room left over (the narrow sibling of a Verdana-like face, as Tahoma is of Verdana), and Carlito
# is the one candidate that fits Segoe UI's captions in both width and height. Both come as Debian
# packages (fonts-dejavu-extra, fonts-crosextra-carlito), installed by scripts/deps.sh.
#
# Marlett: Wine draws the symbols of the title bars' buttons (minimise, maximise, close) with it.
# Debian's fonts-wine ships it where this Wine does not look, so it is copied into the prefix.
set -euo pipefail
: "${WINEPREFIX:?}"
marlett=/usr/share/wine/fonts/marlett.ttf
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [ -f "$marlett" ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then cp "$marlett" "$fonts/"; fi

# Already set: nothing to do (a Wine start costs about a second).
grep -qs '^"Segoe UI"="Carlito"' "$WINEPREFIX/system.reg" &&
    grep -qs '^"Tahoma"="DejaVu Sans Condensed"' "$WINEPREFIX/system.reg" && exit 0
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
wine reg add "$key" /v Tahoma /t REG_SZ /d "DejaVu Sans Condensed" /f >/dev/null 2>&1
wine reg add "$key" /v "Segoe UI" /t REG_SZ /d "Carlito" /f >/dev/null 2>&1
