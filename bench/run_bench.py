#!/usr/bin/env python3
"""Runs the capitalise benchmark and prints one table of its medians.

    python3 bench/run_bench.py [--build-dir build/bench] [--repetitions 5]

Per input: the time of one call (the built-in name, the full names) or the
throughput of each contender, and how many times faster НачатьСПрописной is
than the faster of the ICU and utf8proc loops. Then the time per byte of
НачатьСПрописной across sizes, in that run and in a run of its own; the
memory a call adds beside `chars` and its result; and the instructions of a
whole run of `capitalise` against a minimal program that writes the same
bytes (valgrind --tool=callgrind). All times are medians over repetitions
interleaved in one run.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

CONTENDERS = ["capitalise", "icu_loop", "utf8proc_loop", "icu_title", "copy"]
HEADINGS = ["НачатьСПрописной", "ICU loop", "utf8proc loop", "ICU title", "copy"]
LOOPS = ["icu_loop", "utf8proc_loop"]
KINDS = ["ascii", "cyrillic", "mixed", "random"]
SIZES = [1 << 10, 1 << 15, 1 << 20, 1 << 23, 1 << 26]
PEAK_SIZES = [1 << 20, 1 << 23, 1 << 26]
NAMES = 16  # bench::full_names()


def size_label(n):
    return f"{n >> 20} MiB" if n >= 1 << 20 else f"{n >> 10} KiB"


def run_benchmark(binary, repetitions, min_time, sizes, contenders="[a-z0-9_]+"):
    inputs = "|".join(["name", "names"] + [f"{k}/({'|'.join(str(s) for s in sizes)})" for k in KINDS])
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run = subprocess.run(
            [
                binary,
                f"--benchmark_filter=^({inputs})/({contenders})$",
                f"--benchmark_repetitions={repetitions}",
                f"--benchmark_min_time={min_time}",
                "--benchmark_enable_random_interleaving=true",
                "--benchmark_report_aggregates_only=true",
                f"--benchmark_out={out.name}",
                "--benchmark_out_format=json",
            ],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            text=True,
        )
        if run.returncode != 0:
            sys.exit(f"{binary} failed:\n{run.stderr}")
        report = json.load(open(out.name))
    medians = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name") == "median":
            assert b["time_unit"] == "ns", b
            medians[b["run_name"]] = b
    return report["context"], medians


def ns_per_call(b):
    return 1e9 / b["items_per_second"]


def table(medians, sizes):
    rows = []
    header = ["input", "unit"] + HEADINGS + ["× best loop"]
    rows.append(header)
    for name, label in [("name", "built-in name"), ("names", f"{NAMES} full names")]:
        t = {c: ns_per_call(medians[f"{name}/{c}"]) for c in CONTENDERS}
        best = min(t[c] for c in LOOPS)
        rows.append([label, "ns/call"] + [f"{t[c]:.0f}" for c in CONTENDERS] + [f"{best / t['capitalise']:.2f}"])
    for kind in KINDS:
        for size in sizes:
            m = {c: medians[f"{kind}/{size}/{c}"]["bytes_per_second"] / 1e6 for c in CONTENDERS}
            best = max(m[c] for c in LOOPS)
            rows.append(
                [f"{kind} {size_label(size)}", "MB/s"]
                + [f"{m[c]:.0f}" for c in CONTENDERS]
                + [f"{m['capitalise'] / best:.2f}"]
            )
    return rows


def scaling(medians, sizes):
    rows = [["kind"] + [size_label(s) for s in sizes] + ["max / min"]]
    for kind in KINDS:
        per_byte = [medians[f"{kind}/{s}/capitalise"]["real_time"] / s for s in sizes]
        rows.append([kind] + [f"{p:.2f}" for p in per_byte] + [f"{max(per_byte) / min(per_byte):.2f}"])
    return rows


def peaks(binary, sizes):
    rows = [["kind", "bytes", "chars capacity KiB", "result KiB", "peak added KiB", "beyond both KiB"]]
    for kind in KINDS:
        for size in sizes:
            out = subprocess.run([binary, "--peak", kind, str(size)], check=True, capture_output=True, text=True)
            p = json.loads(out.stdout)
            rows.append(
                [
                    kind,
                    size_label(size),
                    str(p["chars_capacity_bytes"] // 1024),
                    str(p["result_bytes"] // 1024),
                    str(p["peak_kib"] - p["rss_before_kib"]),
                    str(p["extra_kib"]),
                ]
            )
    return rows


def instructions(program):
    with tempfile.TemporaryDirectory() as tmp:
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={os.path.join(tmp, 'out')}", program],
            check=True,
            capture_output=True,
        )
    collected = re.search(rb"Collected : (\d+)", run.stderr)
    if not collected:
        sys.exit(f"no instruction count from valgrind for {program}")
    return int(collected.group(1)), run.stdout


def markdown(rows):
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    line = lambda r: "| " + " | ".join(c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))) + " |"
    sep = "|" + "|".join("-" * (w + 1) + ":" if i else ":" + "-" * (w + 1) for i, w in enumerate(widths)) + "|"
    return "\n".join([line(rows[0]), sep] + [line(r) for r in rows[1:]])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default="build/bench")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.5, help="seconds per repetition")
    parser.add_argument("--quick", action="store_true", help="sizes up to 1 MiB, for a try")
    args = parser.parse_args()

    bench = os.path.join(args.build_dir, "bench", "capitalise_bench")
    minimal = os.path.join(args.build_dir, "bench", "minimal_write")
    program = os.path.join(args.build_dir, "capitalise")
    sizes = [s for s in SIZES if not args.quick or s <= 1 << 20]

    context, medians = run_benchmark(bench, args.repetitions, args.min_time, sizes)
    print(f"{context['num_cpus']} CPUs at {context['mhz_per_cpu']} MHz; medians of {args.repetitions} "
          f"interleaved repetitions; MB/s is 10^6 bytes per second; × best loop: how many times faster "
          f"НачатьСПрописной is than the faster of the ICU and utf8proc loops.\n")
    print(markdown(table(medians, sizes)))
    print("\nНачатьСПрописной, ns per byte, by size, in the run above (among the other contenders, whose")
    print("large frees make fresh memory dearer for the next one):\n")
    print(markdown(scaling(medians, sizes)))
    _, alone = run_benchmark(bench, args.repetitions, args.min_time, sizes, contenders="capitalise")
    print("\nThe same in a run of НачатьСПрописной alone:\n")
    print(markdown(scaling(alone, sizes)))
    print("\nMemory one call adds at its peak (resident, fresh process):\n")
    print(markdown(peaks(bench, [s for s in PEAK_SIZES if s in sizes])))

    ours, ours_out = instructions(program)
    floor, floor_out = instructions(minimal)
    if ours_out != floor_out:
        sys.exit(f"capitalise wrote {ours_out!r}, the minimal program {floor_out!r}")
    print(f"\nWhole run, instructions (callgrind): capitalise {ours}, one write of the same "
          f"{len(ours_out)} bytes {floor}: {ours / floor:.3f}×")


if __name__ == "__main__":
    main()
