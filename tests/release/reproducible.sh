#!/usr/bin/env bash
# The Windows download is reproducible: two clean builds of the same sources, in two folders of
# different names and at different times, give a byte-identical program file and zip. Builds only
# what the zip holds, then checks the zip's contents.
#   reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$(cd "${1:?source dir}" && pwd)
work=${2:?work dir}
zip=QuillmoorPagewick-3.1-win64.zip
jobs=$(( ($(nproc 2>/dev/null || echo 2) + 1) / 2 ))

rm -rf "$work"
mkdir -p "$work"
# The sources as they are, committed or not (what the developer would release); no build output.
files=$(cd "$source_dir" && git ls-files -co --exclude-standard)

build() {
    local src=$1
    echo "=== building the download in $src"
    mkdir -p "$src"
    (cd "$source_dir" && tar cf - $files) | tar xf - -C "$src"
    cmake --preset windows -S "$src" -B "$src/build" >"$src/../configure.log" 2>&1
    cmake --build "$src/build" --target QuillmoorPagewick -j "$jobs" >"$src/../build.log" 2>&1
    (cd "$src/build" && cpack >"$src/../cpack.log" 2>&1)
    echo "=== built in $src: $(sha256sum <"$src/build/shell/QuillmoorPagewick.exe" | cut -c1-16) (exe)," \
        "$(sha256sum <"$src/build/package/$zip" | cut -c1-16) (zip)"
}

first=$work/first/src
second=$work/the-second-build/src
build "$first"
sleep 1 # the second build's files get other times
build "$second"

failed=0
for f in shell/QuillmoorPagewick.exe "package/$zip"; do
    if ! cmp -s "$first/build/$f" "$second/build/$f"; then
        echo "FAILED: $f differs between the two builds ($(cmp -l "$first/build/$f" "$second/build/$f" | wc -l) bytes); first differences:"
        cmp -l "$first/build/$f" "$second/build/$f" | head -5
        failed=1
    fi
done

exe=$first/build/shell/QuillmoorPagewick.exe
# The PE header's time stamp: 4 bytes, 8 bytes after the "PE\0\0" signature found at offset 0x3C.
pe=$(od -An -t u4 -j 60 -N 4 "$exe" | tr -d ' ')
stamp=$(od -An -t u4 -j $((pe + 8)) -N 4 "$exe" | tr -d ' ')
[ "$stamp" -eq 0 ] || { echo "FAILED: the PE header holds the time stamp $stamp"; failed=1; }
if grep -q -a -e "$work" -e "$source_dir" "$exe"; then
    echo "FAILED: the program file holds a build path"
    failed=1
fi

# The zip holds one folder with the program, the licence, the user guide and the Wine font
# substitutes, nothing else.
listing=$(cmake -E tar tf "$first/build/package/$zip" | sort)
expected="QuillmoorPagewick-3.1-win64/LICENSE.txt
QuillmoorPagewick-3.1-win64/QuillmoorPagewick.exe
QuillmoorPagewick-3.1-win64/README.txt
QuillmoorPagewick-3.1-win64/wine-fonts.reg"
if [ "$listing" != "$expected" ]; then
    echo "FAILED: the zip holds:"
    echo "$listing"
    failed=1
fi
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$first/build/package/$zip")
# The registry file as regedit reads it: what scripts/wine-fonts.sh sets in the project's prefixes,
# with CR LF line ends.
bash "$source_dir/scripts/wine-fonts.sh" --reg | sed 's/$/\r/' >"$work/wine-fonts.reg"
for pair in "QuillmoorPagewick.exe:$exe" "LICENSE.txt:$source_dir/LICENSE" "README.txt:$source_dir/docs/README.txt" \
    "wine-fonts.reg:$work/wine-fonts.reg"; do
    cmp -s "$work/unpacked/QuillmoorPagewick-3.1-win64/${pair%%:*}" "${pair#*:}" ||
        { echo "FAILED: ${pair%%:*} in the zip is not ${pair#*:}"; failed=1; }
done

[ "$failed" -eq 0 ] && echo "reproducible: the exe and the zip are byte-identical"
exit "$failed"
