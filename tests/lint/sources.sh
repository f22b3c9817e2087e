# The tree's C++ files (sourced by the lint scripts): the files git tracks, or, outside a git
# checkout, every such file below the source folder but the build folders.
cpp_sources() { # root, then the name patterns
    local root=$1
    shift
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$root" ls-files -- "$@"
    else
        local args=() p
        for p in "$@"; do args+=(-o -name "$p"); done
        (cd "$root" && find . -path ./build -prune -o -path ./.git -prune -o -type f \( "${args[@]:1}" \) -print |
            sed 's|^\./||' | sort)
    fi
}
