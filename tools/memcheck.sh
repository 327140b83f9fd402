#!/usr/bin/env bash
# valgrind memcheck of the program and of every unit test program: each must
# run with no memory error and free every block it allocated, or this script
# exits non-zero.
#
#   bash tools/memcheck.sh
#
# It uses a build of its own, build/memcheck, linked dynamically: valgrind
# sees the allocations only of a program that takes malloc from the shared C
# library. In the static release program it would see none, and so report no
# leak whatever happened; each run below must show allocations to count.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/memcheck

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAPITALISE_STATIC=OFF -DCAPITALISE_SANITIZE=OFF \
    -DCAPITALISE_TESTS=ON -DCAPITALISE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

# The unit test programs are the executables that CTest runs, less the
# end-to-end script (run by its interpreter).
mapfile -t tests < <(ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, os, sys
build = os.path.realpath(sys.argv[1])
for program in sorted({t["command"][0] for t in json.load(sys.stdin)["tests"]}):
    if os.path.realpath(program).startswith(build + "/"):
        print(program)
' "$build")
[ ${#tests[@]} -gt 0 ] || {
    echo "memcheck: CTest lists no unit test program" >&2
    exit 1
}

memcheck() {
    local name=$1
    shift
    valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
        --track-origins=yes --log-file="$build/memcheck-$name.log" "$@" >"$build/memcheck-$name.out" 2>&1
}

declare -A pids=()
memcheck capitalise "$build/capitalise" &
pids[capitalise]=$!
memcheck oom_driver "$build/tests/oom_driver" 100000 &
pids[oom_driver]=$!
for program in "${tests[@]}"; do
    name=$(basename "$program")
    memcheck "$name" "$program" &
    pids[$name]=$!
done

passed=0
failed=0
for name in $(printf '%s\n' "${!pids[@]}" | sort); do
    status=0
    wait "${pids[$name]}" || status=$?
    log=$build/memcheck-$name.log
    allocs=$(sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' "$log" | tr -d ,)
    if [ "$status" -eq 0 ] && [ "${allocs:-0}" -gt 0 ]; then
        echo "memcheck: $name: no errors, $allocs allocations, all freed"
        passed=$((passed + 1))
    else
        if [ "$status" -eq 99 ]; then
            echo "memcheck: $name: valgrind found errors or leaks" >&2
        elif [ "$status" -ne 0 ]; then
            echo "memcheck: $name: exit status $status" >&2
            cat "$build/memcheck-$name.out" >&2
        else
            echo "memcheck: $name: valgrind saw no allocation, so it checked nothing" >&2
        fi
        cat "$log" >&2
        failed=$((failed + 1))
    fi
done
echo "memcheck: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
