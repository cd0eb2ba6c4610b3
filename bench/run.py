#!/usr/bin/env python3
"""Pipes a large scripted session through a program of bin/ and reports wall
time, peak memory and input MB/s, beside the same figures for `cat` of the same
bytes, the floor that any program reading its whole input must pay.

    bench/run.py BUILD_DIR PROGRAM SESSION_FILE [--repeat N]

The session is generated beforehand by the program's generator, for instance
    python3 bench/gen_tollgate.py --commands 1000000 --transit 3000 > /tmp/s.txt
The program's output goes to /dev/null; the best of N runs is reported.
"""
import argparse
import os
import subprocess
import sys
import time


def measure(argv, session_path):
    """Runs argv with the session on stdin; returns (seconds, peak KiB).

    GNU time reports the peak resident size of the program alone, which the
    rusage of a child forked from this interpreter would not."""
    with open(session_path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdin=stdin, stdout=stdout,
                              stderr=subprocess.PIPE, text=True)
        elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{argv[0]} exited with status {done.returncode}: {done.stderr}")
    return elapsed, int(done.stderr.strip().splitlines()[-1])


def best_of(argv, session_path, repeat):
    runs = [measure(argv, session_path) for _ in range(repeat)]
    return min(r[0] for r in runs), max(r[1] for r in runs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("program")
    parser.add_argument("session")
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()

    size_mb = os.path.getsize(args.session) / 1e6
    program = os.path.join(args.build_dir, "bin", args.program)
    rows = [
        ("cat (floor)", best_of(["cat"], args.session, args.repeat)),
        (args.program, best_of([program], args.session, args.repeat)),
    ]
    print(f"session: {args.session}, {size_mb:.1f} MB")
    print(f"| run | wall time (s) | peak memory (MiB) | input MB/s |")
    print(f"|---|---|---|---|")
    for name, (seconds, peak_kib) in rows:
        print(f"| {name} | {seconds:.3f} | {peak_kib / 1024:.1f} | {size_mb / seconds:.1f} |")
    print(f"ratio to the floor: {rows[1][1][0] / rows[0][1][0]:.2f}x")


if __name__ == "__main__":
    main()
