#!/usr/bin/env bash
# Sets up the fonts of the Wine prefix $WINEPREFIX; with --reg, prints them as a registry file
# instead (REGEDIT4; the download's wine-fonts.reg is made from it, cmake/WineFonts.cmake), for a
# Wine prefix of the user's own.
#
# Font substitutes: the program's windows are laid out for Tahoma and Segoe UI, which Wine lacks;
# its fallback (DejaVu Sans) is wider and clips captions. Measured against every caption of the
# three windows at 96 and 120 DPI: DejaVu Sans Condensed fits Tahoma's captions with the least
# room left over (the narrow sibling of a Verdana-like face, as Tahoma is of Verdana), and Carlito
# is the one candidate that fits Segoe UI's captions in both width and height. Both come as Debian
# packages (fonts-dejavu-extra, fonts-crosextra-carlito), installed by scripts/deps.sh.
#
# Font links: neither face holds Chinese, Japanese, Korean, Devanagari or Thai, and Carlito no Hebrew
# or Arabic either. Wine draws a character its font lacks from the faces linked to that font
# (FontLink\SystemLink, entries "file,face" found by the file's name). It looks the links up under the
# name of the face it really uses, so they stand under the substitutes and DejaVu Sans (what Wine
# takes for Tahoma and "MS Shell Dlg" where no substitute is set) as well as under the program's
# own faces, which is where Windows looks. The edit controls shape their text with Uniscribe, which
# takes a script the font lacks from a fallback face of its own per script
# (HKCU\Software\Wine\Uniscribe\Fallback, by the script's OpenType tag): those name the same faces.
# Wine's own text drawing (static texts, title bars, list boxes) shapes Thai and Hebrew in the
# selected face alone, so there they show only where that face holds them.
#
# Marlett: Wine draws the symbols of the title bars' buttons (minimise, maximise, close) with it.
# Debian's fonts-wine ships it where this Wine does not look, so it is copied into the prefix.
set -euo pipefail

# The substitutes, face and substitute on one line each.
substitutes=(
    "Tahoma=DejaVu Sans Condensed"
    "Segoe UI=Carlito"
)
# The faces linked, "file,face", in the order Wine tries them, and the scripts each brings:
# DejaVu Sans (fonts-dejavu-core) Hebrew, Arabic, Greek, Cyrillic; WenQuanYi Micro Hei
# (fonts-wqy-microhei) Chinese, Japanese, Korean; Lohit Devanagari (fonts-lohit-deva);
# Loma (fonts-tlwg-loma-ttf) Thai.
linked=(
    "DejaVuSans.ttf,DejaVu Sans"
    "wqy-microhei.ttc,WenQuanYi Micro Hei"
    "Lohit-Devanagari.ttf,Lohit Devanagari"
    "Loma.ttf,Loma"
)
# The faces that get those links.
linked_from=("Tahoma" "Segoe UI" "DejaVu Sans Condensed" "Carlito" "DejaVu Sans")
# Uniscribe's fallback face per script, "tag=face".
fallbacks=(
    "hani=WenQuanYi Micro Hei"
    "kana=WenQuanYi Micro Hei"
    "hang=WenQuanYi Micro Hei"
    "deva=Lohit Devanagari"
    "thai=Loma"
    "hebr=DejaVu Sans"
    "arab=DejaVu Sans"
)

# A REG_MULTI_SZ in REGEDIT4's form: hex(7): the bytes of each string and its NUL, a closing NUL.
multi_sz() {
    local bytes="" s
    for s in "$@"; do
        bytes+=$(printf '%s' "$s" | od -An -v -tx1 | tr -s ' \n' ',,')00,
    done
    bytes=${bytes//,,/,}
    bytes=${bytes#,}
    printf 'hex(7):%s00' "$bytes"
}

# Uniscribe names a script's value by its tag as a little-endian number in hex: "thai" is 69616874.
tag_value() {
    local t=$1
    printf '%02x%02x%02x%02x' "'${t:3:1}" "'${t:2:1}" "'${t:1:1}" "'${t:0:1}"
}

registry() {
    local pair face entry
    printf '%s\n' REGEDIT4 "" '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]'
    for pair in "${substitutes[@]}"; do printf '"%s"="%s"\n' "${pair%%=*}" "${pair#*=}"; done
    printf '%s\n' "" '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]'
    for face in "${linked_from[@]}"; do
        local own=()
        for entry in "${linked[@]}"; do [ "${entry#*,}" = "$face" ] || own+=("$entry"); done
        printf '"%s"=%s\n' "$face" "$(multi_sz "${own[@]}")"
    done
    printf '%s\n' "" '[HKEY_CURRENT_USER\Software\Wine\Uniscribe\Fallback]'
    for pair in "${fallbacks[@]}"; do printf '"%s"="%s"\n' "$(tag_value "${pair%%=*}")" "${pair#*=}"; done
    printf '\n'
}

if [ "${1:-}" = --reg ]; then
    registry
    exit 0
fi

: "${WINEPREFIX:?}"
marlett=/usr/share/wine/fonts/marlett.ttf
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [ -f "$marlett" ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then cp "$marlett" "$fonts/"; fi

# Imported once per prefix and whenever the settings change (a Wine start costs about a second).
stamp=$WINEPREFIX/quillmoor-pagewick-fonts.reg
wanted=$(registry)
if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
    printf '%s\n' "$wanted" >"$stamp.new"
    # Wine's drive Z: is the root of the Linux file system.
    wine regedit "Z:${stamp//\//\\}.new" >/dev/null 2>&1
    wineserver -w
    mv "$stamp.new" "$stamp"
fi
