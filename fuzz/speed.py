#!/usr/bin/env python3
"""Measures how many inputs per second each fuzz target runs.

    python3 fuzz/speed.py build/fuzz                        # every target, 20 s each
    python3 fuzz/speed.py build/fuzz addrbook_fuzz --seconds 30

Each target is seeded with --sessions sessions from its folder's bench
generator, cut to --cut bytes, and run alone with -max_len=4096 and its
dictionary for --seconds; the seeds and the corpus it grows stay in a scratch
directory. Prints one Markdown table row per target: executions per second,
executions, cov and ft as libFuzzer last reported them, from the fastest of
--repeat runs (other work on the machine only ever slows a run down).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.join(os.path.dirname(HERE), "bench")

# The generator of each target and the arguments that shape its session.
# queuepoll_fuzz and procdispatch_fuzz take a first byte that chooses the
# program (odd: codepoll, procstack).
GENERATORS = {
    "tollgate_fuzz": ["gen_tollgate.py"],
    "callswitch_fuzz": ["gen_callswitch.py"],
    "procdispatch_fuzz": ["gen_procdispatch.py"],
    "learnbridge_fuzz": ["gen_learnbridge.py"],
    "addrbook_fuzz": ["gen_addrbook.py"],
    "msgsend_fuzz": ["gen_msgsend.py"],
    "unitcharge_fuzz": ["gen_unitcharge.py"],
    "queuepoll_fuzz": ["gen_queuepoll.py"],
}


def session(target, seed, cut):
    """One generator session for `target`, cut to `cut` bytes."""
    command = [sys.executable, os.path.join(BENCH, GENERATORS[target][0])]
    command += GENERATORS[target][1:] + ["--commands", "2000", "--seed", str(seed)]
    prefix = b""
    if target == "queuepoll_fuzz":
        program = ("portpoll", "codepoll")[seed % 2]
        command += ["--program", program]
        prefix = b"\x01" if program == "codepoll" else b"\x00"
    elif target == "procdispatch_fuzz":
        prefix = bytes([seed % 2])  # odd: procstack
    environment = dict(os.environ, PYTHONHASHSEED="0")  # generators that list a set
    text = subprocess.run(command, check=True, capture_output=True, env=environment).stdout
    return (prefix + text)[:cut]


def write_seeds(target, directory, sessions, cut):
    os.makedirs(directory, exist_ok=True)
    for seed in range(1, sessions + 1):
        with open(os.path.join(directory, f"session-{seed:02d}"), "wb") as f:
            f.write(session(target, seed, cut))


def measure(binary, target, seconds, sessions, cut, dictionary):
    with tempfile.TemporaryDirectory(prefix=f"speed-{target}-") as scratch:
        seeds = os.path.join(scratch, "seeds")
        corpus = os.path.join(scratch, "corpus")
        os.makedirs(corpus)
        write_seeds(target, seeds, sessions, cut)
        command = [binary, "-max_len=4096", f"-max_total_time={seconds}",
                   "-print_final_stats=1", f"-artifact_prefix={scratch}/", corpus, seeds]
        if dictionary:
            command.insert(1, f"-dict={dictionary}")
        run = subprocess.run(command, capture_output=True, text=True, errors="replace")
        log = run.stderr
    if run.returncode != 0:
        sys.stderr.write(log[-4000:])
        return None
    executions = int(re.search(r"stat::number_of_executed_units:\s+(\d+)", log).group(1))
    per_second = int(re.search(r"stat::average_exec_per_sec:\s+(\d+)", log).group(1))
    status = re.findall(r"cov: (\d+) ft: (\d+)", log)
    cov, ft = status[-1] if status else ("?", "?")
    return per_second, executions, cov, ft


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", help="a build directory of the fuzz preset")
    parser.add_argument("targets", nargs="*", help="default: every target built there")
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--sessions", type=int, default=20)
    parser.add_argument("--cut", type=int, default=4096)
    parser.add_argument("--repeat", type=int, default=1, help="runs per target; the fastest counts")
    parser.add_argument("--no-dict", action="store_true", help="run without the dictionaries")
    parser.add_argument("--seeds-only", metavar="DIR",
                        help="only write each target's seeds into DIR/<target>/")
    args = parser.parse_args()

    targets = args.targets or [t for t in GENERATORS
                               if os.path.exists(os.path.join(args.build, "bin", t))]
    if args.seeds_only:
        for target in targets:
            write_seeds(target, os.path.join(args.seeds_only, target), args.sessions, args.cut)
        return 0
    print("| target | exec/s | executions | cov | ft |")
    print("|---|---:|---:|---:|---:|")
    failed = False
    for target in targets:
        dictionary = os.path.join(HERE, f"{target}.dict")
        if args.no_dict or not os.path.exists(dictionary):
            dictionary = None
        results = [measure(os.path.join(args.build, "bin", target), target, args.seconds,
                           args.sessions, args.cut, dictionary) for _ in range(args.repeat)]
        result = None if None in results else max(results)
        if result is None:
            print(f"| {target} | failed | | | |", flush=True)
            failed = True
            continue
        per_second, executions, cov, ft = result
        print(f"| {target} | {per_second:,} | {executions:,} | {cov} | {ft} |", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
