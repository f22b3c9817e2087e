#!/usr/bin/env bash
# core.whole: the native build of the core lists every source file of core/, and no file of core/
# includes a Windows header, so that the whole core builds and is tested without Windows.
set -euo pipefail
core=$1 listed=$2
fail=0
missing=$(comm -23 <(cd "$core" && ls -- *.cpp | sort) <(xargs -n1 basename <"$listed" | sort))
if [ -n "$missing" ]; then
    echo "the native build of the core leaves out:"
    echo "$missing"
    fail=1
fi
windows=$(cd "$core" && grep -lE '#[[:space:]]*include[[:space:]]*<(windows|winbase|winuser|wingdi|winnt)\.h>' -- *.cpp *.h || true)
if [ -n "$windows" ]; then
    echo "these files of core/ include a Windows header (their code belongs in platform/):"
    echo "$windows"
    fail=1
fi
[ $fail -eq 0 ] && echo "the native core builds all $(wc -l <"$listed") source files of core/"
exit $fail
