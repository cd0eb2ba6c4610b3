#!/usr/bin/env python3
"""Records, and later checks, the exact output of a few hundred piped sessions
per program: the guard for a change that must not move a single output byte.

    bench/golden.py record BUILD_DIR OUT_DIR   # before the change
    bench/golden.py check  BUILD_DIR OUT_DIR   # after every step

Sessions come from the bench generators (small and mid-sized), and most of them
are then damaged on purpose: tokens replaced by bad numbers, words past every
field's width, out-of-range values, stray tokens, input cut mid-dialogue. The
clock is scripted: a small preloaded library answers time() with a reading that
advances by a fixed pattern, so time stamps and speeds are the same every run.
The outputs stay in OUT_DIR (keep it outside the repository).
"""
import argparse
import hashlib
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# program -> (generator, the generator's own size options, small and mid)
PROGRAMS = {
    "tollgate": ("gen_tollgate.py", [["--transit", "5", "--batch", "3"], ["--transit", "40"]]),
    "callswitch": ("gen_callswitch.py", [["--calls", "10", "--batch", "3"], ["--calls", "200"]]),
    "proctree": ("gen_procdispatch.py", [["--size", "12", "--batch", "4", "--print-every", "5"],
                                         ["--size", "300", "--print-every", "40"]]),
    "procstack": ("gen_procdispatch.py", [["--size", "12", "--batch", "4", "--print-every", "5"],
                                          ["--size", "300", "--print-every", "40"]]),
    "learnbridge": ("gen_learnbridge.py", [["--addresses", "5", "--batch", "3", "--show-every", "7"],
                                           ["--addresses", "60", "--show-every", "90"]]),
    "addrbook": ("gen_addrbook.py", [["--people", "5", "--print-every", "6"],
                                     ["--people", "80", "--print-every", "70"]]),
    "msgsend": ("gen_msgsend.py", [["--waiting", "4"], ["--waiting", "60"]]),
    "unitcharge": ("gen_unitcharge.py", [["--subscribers", "6", "--batch", "4", "--prints", "4"],
                                         ["--subscribers", "80", "--prints", "6"]]),
    "portpoll": ("gen_queuepoll.py", [["--program", "portpoll", "--requests", "15", "--batch", "4",
                                       "--show-every", "6"],
                                      ["--program", "portpoll", "--requests", "300",
                                       "--show-every", "50"]]),
    "codepoll": ("gen_queuepoll.py", [["--program", "codepoll", "--requests", "15", "--batch", "4",
                                       "--show-every", "6"],
                                      ["--program", "codepoll", "--requests", "300",
                                       "--show-every", "50"]]),
}

SESSIONS_PER_PROGRAM = 240

BAD_TOKENS = ["x", "-1", "0", "1", "2", "3", "4", "5", "6", "7", "9", "10", "11", "-2147483648",
              "2147483647", "2147483648", "+3", "--1", "0x10", "1e3", "12abc", "007",
              "A" * 7, "B" * 8, "C" * 9, "D" * 10, "E" * 15, "F" * 16, "G" * 20, "H" * 21,
              "I" * 30, "J" * 31, "K" * 40, "L" * 5000, "\xe0\xe8", "\xc3\xa0", "Roma", "Bari"]

SHIM = r"""
#include <time.h>
static time_t reading = 1797000000;   /* a date in 2026 */
static unsigned step = 0;
time_t time(time_t *out) {
    static const int pattern[] = {0, 1, 0, 2, 7, 0, 1, 30, 0, 3600};
    reading += pattern[step++ % 10];
    if (out) *out = reading;
    return reading;
}
"""


def build_shim(directory):
    source = os.path.join(directory, "clock_shim.c")
    library = os.path.join(directory, "clock_shim.so")
    with open(source, "w") as f:
        f.write(SHIM)
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library, source], check=True)
    return library


def damage(session, rng):
    """Bad tokens in, good tokens out, and now and then the end cut off."""
    tokens = session.split()
    for _ in range(rng.randint(1, 1 + len(tokens) // 15)):
        what = rng.random()
        at = rng.randrange(len(tokens) + 1)
        if what < 0.45:
            if at < len(tokens):
                tokens[at] = rng.choice(BAD_TOKENS)
        elif what < 0.8:
            tokens.insert(at, rng.choice(BAD_TOKENS))
        elif at < len(tokens):
            del tokens[at]
    text = "\n".join(tokens) + "\n"
    if rng.random() < 0.3:
        text = text[: rng.randrange(len(text) + 1)]
    return text


def sessions(program):
    generator, sizes = PROGRAMS[program]
    rng = random.Random(program)
    for n in range(SESSIONS_PER_PROGRAM):
        size = sizes[0] if n % 4 else sizes[1]
        commands = rng.randint(5, 60) if n % 4 else rng.randint(200, 1500)
        argv = [sys.executable, os.path.join(HERE, generator), "--commands", str(commands),
                "--seed", str(n + 1), *size]
        text = subprocess.run(argv, check=True, capture_output=True).stdout.decode("latin-1")
        if n % 5:
            text = damage(text, rng)
        yield n, text.encode("latin-1")


def replay(folder):
    """The sessions of a recording, so that a check needs no generator."""
    for name in sorted(os.listdir(folder)):
        if name.endswith(".in"):
            with open(os.path.join(folder, name), "rb") as f:
                yield int(name[:-3]), f.read()


def run(binary, session, shim):
    env = dict(os.environ, LD_PRELOAD=shim, TZ="UTC", LC_ALL="C")
    done = subprocess.run([binary], input=session, capture_output=True, env=env, timeout=60)
    return b"status %d\n" % done.returncode + done.stdout + b"\n--stderr--\n" + done.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["record", "check"])
    parser.add_argument("build_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--only", nargs="*", default=list(PROGRAMS))
    args = parser.parse_args()

    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        shim = build_shim(scratch)
        for program in args.only:
            binary = os.path.join(args.build_dir, "bin", program)
            folder = os.path.join(args.out_dir, program)
            os.makedirs(folder, exist_ok=True)
            digest = hashlib.sha256()
            differ = 0
            recorded = sessions(program) if args.mode == "record" else replay(folder)
            for n, session in recorded:
                got = run(binary, session, shim)
                digest.update(got)
                path = os.path.join(folder, f"{n:03d}")
                if args.mode == "record":
                    with open(path + ".in", "wb") as f:
                        f.write(session)
                    with open(path + ".out", "wb") as f:
                        f.write(got)
                    continue
                with open(path + ".out", "rb") as f:
                    if f.read() != got:
                        differ += 1
                        if differ <= 3:
                            print(f"{program}: session {n:03d} differs ({path}.in)")
            failures += differ
            print(f"{program}: {SESSIONS_PER_PROGRAM} sessions, {differ} differ, "
                  f"sha256 {digest.hexdigest()[:16]}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
