#!/usr/bin/env python3
"""Times the growing sessions of bench/gen_growing.py: µs per command at each size,
and the growth from the middle size to the largest (the time at the largest over
ten times the time at the middle one: about 1 for O(log n) work, 10 for quadratic).

    bench/growing.py BUILD_DIR [--sizes 10000 100000 1000000] [--program P ...]
                     [--order O ...] [--limit SECONDS]

A run slower than --limit seconds is stopped and shown as "> limit". Output to
/dev/null; peak resident memory as GNU time reports it.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_growing  # noqa: E402


def measure(binary, path, limit):
    with open(path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        start = time.perf_counter()
        try:
            done = subprocess.run(["/usr/bin/time", "-f", "%M", binary], stdin=stdin,
                                  stdout=stdout, stderr=subprocess.PIPE, text=True, timeout=limit)
        except subprocess.TimeoutExpired:
            return None, None
        elapsed = time.perf_counter() - start
    return elapsed, int(done.stderr.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--sizes", type=int, nargs="+", default=[10_000, 100_000, 1_000_000])
    parser.add_argument("--program", nargs="+", default=list(gen_growing.PROGRAMS))
    parser.add_argument("--order", nargs="+", default=list(gen_growing.ORDERS))
    parser.add_argument("--limit", type=float, default=60)
    args = parser.parse_args()

    sizes = args.sizes
    head = " | ".join(f"{n // 1000}k µs/cmd" for n in sizes)
    print(f"| program | order | {head} | growth | peak MiB at {sizes[-1] // 1000}k |")
    print("|---|---|" + "---:|" * (len(sizes) + 2))
    with tempfile.TemporaryDirectory() as scratch:
        for program in args.program:
            binary = os.path.join(args.build_dir, "bin", program)
            for order in args.order:
                cells, seconds, peak = [], {}, None
                for n in sizes:
                    path = os.path.join(scratch, "session.txt")
                    with open(path, "w") as f:
                        f.write(gen_growing.session(program, n, order, 1))
                    elapsed, peak_kib = measure(binary, path, args.limit)
                    if elapsed is None:
                        cells.append(f"> {args.limit:.0f} s")
                        break
                    seconds[n] = elapsed
                    peak = peak_kib
                    cells.append(f"{elapsed / n * 1e6:.2f}")
                cells += ["–"] * (len(sizes) - len(cells))
                growth = "–"
                if len(sizes) > 1 and sizes[-2] in seconds and sizes[-1] in seconds:
                    ratio = sizes[-1] / sizes[-2]
                    growth = f"{seconds[sizes[-1]] / (ratio * seconds[sizes[-2]]):.2f}"
                memory = f"{peak / 1024:.0f}" if peak and sizes[-1] in seconds else "–"
                print(f"| {program} | {order} | {' | '.join(cells)} | {growth} | {memory} |",
                      flush=True)


if __name__ == "__main__":
    main()
