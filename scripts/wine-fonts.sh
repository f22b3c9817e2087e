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

# The substitutes, face and substitute on one line each. The download's wine-fonts.reg, which sets
# them in a Wine prefix of the user's own, is written from these lines (cmake/WineFonts.cmake).
substitutes=(
    "Tahoma=DejaVu Sans Condensed"
    "Segoe UI=Carlito"
)

key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for pair in "${substitutes[@]}"; do
    # Already set: nothing to do (a Wine start costs about a second).
    grep -qsxF "\"${pair%%=*}\"=\"${pair#*=}\"" "$WINEPREFIX/system.reg" && continue
    wine reg add "$key" /v "${pair%%=*}" /t REG_SZ /d "${pair#*=}" /f >/dev/null 2>&1
done
