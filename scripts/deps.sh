#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and the machine lacks.
# Works as root (CI, a fresh machine) and as a user with sudo.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format clang-tidy doctest-dev
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    wine64 wine xvfb xauth x11-utils
    cups printer-driver-cups-pdf poppler-utils ghostscript libcups2
    imagemagick procps psmisc desktop-file-utils libglib2.0-bin locales python3
    fonts-dejavu-core fonts-dejavu-extra fonts-crosextra-carlito fonts-wqy-microhei fonts-lohit-deva fonts-tlwg-loma-ttf
    fonts-wine strip-nondeterminism syncthing
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -ne 0 ] && as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
# Two set-ups at once (two checkouts testing side by side) wait for each other's dpkg lock.
lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${lock[@]}" update -q
"${as_root[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
