#!/usr/bin/env bash
# Static checks of the tree's C++ files; exits non-zero on any finding.
#
#   bash tools/lint.sh
#
# 1. clang-format: every file is formatted as .clang-format says.
# 2. clang-tidy (.clang-tidy) on every source file, in a build that compiles
#    it: the native build with the tests and benchmarks, the Windows cross
#    build for the Windows-only files, the fuzzer's build for fuzz/.
# 3. cppcheck on the same files with the same builds' flags.
#
# The generated platform/unicode_tables.cpp is left out of all three. The
# builds are only configured, under build/lint, for their compilation
# databases; nothing is compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
lint=$root/build/lint
jobs=$(nproc)
failed=()

mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp' | grep -vx 'platform/unicode_tables.cpp')

echo "== lint: clang-format, ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}" || failed+=(clang-format)

echo "== lint: configuring the builds"
bench=OFF
[ -f bench/CMakeLists.txt ] && bench=ON
configure() {
    local dir=$1
    shift
    cmake -B "$lint/$dir" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >"$lint/$dir.log" 2>&1 || {
        cat "$lint/$dir.log" >&2
        echo "lint: cannot configure the $dir build" >&2
        exit 1
    }
}
mkdir -p "$lint"
configure native -S . -DCMAKE_CXX_COMPILER=clang++ -DCAPITALISE_TESTS=ON -DCAPITALISE_BENCH="$bench"
configure windows -S . --toolchain cmake/i686-w64-mingw32.cmake
configure fuzz -S fuzz -DCMAKE_CXX_COMPILER=clang++

# Each source file goes to the first build that compiles it; a file that no
# build compiles would go unchecked, which is a finding of its own.
mapfile -t plan < <(python3 - "$root" "$lint" "${files[@]}" <<'EOF'
import json, sys
root, lint, *files = sys.argv[1:]
builds = ["native", "windows", "fuzz"]
compiled = {b: {e["file"] for e in json.load(open(f"{lint}/{b}/compile_commands.json"))} for b in builds}
for f in files:
    if not f.endswith(".cpp"):
        continue
    path = f"{root}/{f}"
    build = next((b for b in builds if path in compiled[b]), "none")
    print(build, path)
EOF
)
declare -A sources=()
for entry in "${plan[@]}"; do
    build=${entry%% *}
    sources[$build]+="${entry#* }"$'\n'
done
if [ -n "${sources[none]:-}" ]; then
    printf 'lint: compiled by no build, so not checked:\n%s' "${sources[none]}" >&2
    failed+=(unbuilt-sources)
fi

# clang parses the cross build's commands as MinGW ones, but does not find
# the C++ headers of Debian's MinGW GCC by itself: give it the compiler's own
# search list.
windows_cxx=$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$/\1/p' cmake/i686-w64-mingw32.cmake)
windows_includes=()
while read -r dir; do
    windows_includes+=("-isystem$dir")
done < <("$windows_cxx" -xc++ -E -v - </dev/null 2>&1 | sed -n '/^#include <...>/,/^End of search/{/^ /s/^ //p}')

tidy() {
    local build=$1
    shift
    local regexes=()
    mapfile -t paths < <(printf '%s' "${sources[$build]:-}")
    [ ${#paths[@]} -gt 0 ] || return 0
    echo "== lint: clang-tidy, $build build, ${#paths[@]} files"
    for path in "${paths[@]}"; do
        regexes+=("^$(sed 's/[].[^$*+?(){}|\\]/\\&/g' <<<"$path")\$")
    done
    run-clang-tidy -quiet -j "$jobs" -p "$lint/$build" "$@" "${regexes[@]}" >"$lint/tidy-$build.log" 2>&1 || {
        grep -v -e '^clang-tidy' -e 'warnings generated' -e '^Suppressed' -e '^Use -header-filter' "$lint/tidy-$build.log" >&2
        failed+=("clang-tidy ($build)")
    }
}
tidy native
tidy windows "${windows_includes[@]/#/-extra-arg=}"
tidy fuzz

# cppcheck cannot read identifiers outside ASCII (НачатьСПрописной), so it
# reads a copy of the sources in which every other character is spelt as
# U<hex>; lines keep their numbers, and the paths it reports are the tree's.
echo "== lint: cppcheck"
ascii=$lint/ascii
rm -rf "$ascii"
python3 - "$root" "$ascii" "$lint" <<'EOF'
import json, pathlib, re, subprocess, sys
root, ascii, lint = sys.argv[1:]
for f in subprocess.run(["git", "ls-files", "*.cpp", "*.hpp"], capture_output=True, text=True, check=True).stdout.split():
    text = pathlib.Path(root, f).read_text(encoding="utf-8")
    out = pathlib.Path(ascii, f)
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(re.sub(r"[^\x00-\x7f]", lambda m: "U%X" % ord(m.group()), text))
# The sources move to the copy; the build directories stay where they are.
source = re.compile(re.escape(root) + r"(?=/|\s|$)(?!/build/)")
for build in ("native", "windows", "fuzz"):
    db = json.load(open(f"{lint}/{build}/compile_commands.json"))
    for entry in db:
        for key in ("file", "command"):
            entry[key] = source.sub(ascii, entry[key])
    json.dump(db, open(f"{ascii}/{build}.json", "w"), indent=1)
EOF
cppcheck_build() {
    local build=$1
    shift
    local filters=()
    mapfile -t paths < <(printf '%s' "${sources[$build]:-}")
    [ ${#paths[@]} -gt 0 ] || return 0
    for path in "${paths[@]}"; do
        filters+=("--file-filter=$ascii/${path#"$root"/}")
    done
    # Left out: missingIncludeSystem (the standard headers are not given to
    # cppcheck; the compilers check those includes) and useStlAlgorithm (a
    # preference for std::accumulate and std::copy over short plain loops,
    # not a fault).
    cppcheck --project="$ascii/$build.json" "${filters[@]}" "$@" --std=c++20 --language=c++ \
        --enable=warning,style,performance,portability --library=googletest --inline-suppr \
        --suppress=missingIncludeSystem --suppress=useStlAlgorithm -j "$jobs" --quiet --error-exitcode=1 \
        --template='{file}:{line}:{column}: {severity}: {message} [{id}]' 2>"$lint/cppcheck-$build.log" || {
        sed "s|^$ascii/|$root/|" "$lint/cppcheck-$build.log" >&2
        failed+=("cppcheck ($build)")
    }
}
cppcheck_build native --library=posix
cppcheck_build windows --library=windows --platform=win32A -D_WIN32
cppcheck_build fuzz --library=posix

if [ ${#failed[@]} -gt 0 ]; then
    echo "lint: findings from: ${failed[*]}" >&2
    exit 1
fi
echo "== lint: clean"
