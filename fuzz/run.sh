#!/usr/bin/env bash
# Builds the fuzzer, replays the saved reproducers in fuzz/regressions/, then
# fuzzes for the given number of seconds; exits non-zero on any failure.
#
#   bash fuzz/run.sh SECONDS [libFuzzer options...]
#
# CI runs `bash fuzz/run.sh 60`; a long run on several cores is, for example,
# `bash fuzz/run.sh 3600 -fork=8`. The corpus grows in build/fuzz/corpus and
# is kept between runs; a failing input is written to build/fuzz/artifacts/
# (copy it to fuzz/regressions/ once understood, so that it is replayed).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: bash fuzz/run.sh SECONDS [libFuzzer options...]" >&2
    exit 64
}
[ $# -ge 1 ] && [[ $1 =~ ^[0-9]+$ ]] || usage
seconds=$1
shift

build=build/fuzz
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"
fuzzer=$build/capitalise_fuzz

# The seed corpus, written afresh from fuzz/seeds.txt: one file a line.
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds" "$build/corpus" "$build/artifacts"
while IFS= read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    name=${line%% *}
    text=${line#*\"}
    text=${text%\"}
    printf '%b' "$text" >"$seeds/$name"
done <fuzz/seeds.txt

shopt -s nullglob
regressions=(fuzz/regressions/*)
if [ ${#regressions[@]} -gt 0 ]; then
    echo "== fuzz: replaying ${#regressions[@]} saved reproducers"
    "$fuzzer" "${regressions[@]}"
fi

echo "== fuzz: $seconds s"
"$fuzzer" -max_total_time="$seconds" -timeout=25 -max_len=1024 -dict=fuzz/capitalise.dict \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$@" "$build/corpus" "$seeds"
