#!/usr/bin/env python3
"""The browser build's programs against the native ones, byte for byte.

Every program of build/wasm runs under Node.js as the page runs it (input a
few bytes at a time, output taken as written, tests/web/run_program.js), the
native program runs on a pipe with --echo --utf8, both reading one scripted
clock; the dialogue, the pictures file, the errors and the exit status must
be the same. The page's dialogue is a UTF-8 terminal's: where the native
output ends without a newline, the page's ends with one.

    SWITCHSIM_WASM=build/wasm/web SWITCHSIM_BIN=build/release/bin python3 tests/web_programs_test.py

Without the browser build or Node.js it says so and exits 77 (CTest: skipped).
"""

import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "bench"))
import golden  # noqa: E402  (the generated sessions and their damage)
import readme_examples  # noqa: E402  (README's sessions)

WASM = Path(os.environ.get("SWITCHSIM_WASM", ROOT / "build" / "wasm" / "web"))
BIN = Path(os.environ.get("SWITCHSIM_BIN", ROOT / "build" / "release" / "bin"))
NODE = shutil.which("node")
RUNNER = ROOT / "tests" / "web" / "run_program.js"
PROGRAMS = list(golden.PROGRAMS)
CLOCK = "1797000000 0,1,0,2,7,0,1,30,0,3600"  # golden.py's pattern
ARGUMENTS = ["--echo", "--utf8", "--pictures"]

# The same clock for the native programs: time() reads SWITCHSIM_CLOCK.
SHIM = r"""
#include <stdlib.h>
#include <string.h>
#include <time.h>
static long long reading, steps[64];
static int count = -1, next;
time_t time(time_t *out) {
    if (count < 0) {
        char *text = getenv("SWITCHSIM_CLOCK"), *end;
        reading = strtoll(text, &end, 10);
        for (count = 0; count < 64 && *end; ++count) steps[count] = strtoll(end + 1, &end, 10);
    }
    reading += steps[next];
    next = (next + 1) % count;
    if (out) *out = reading;
    return reading;
}
"""


def run_native(scratch, program, session, arguments, clock, shim):
    pictures = scratch / "native.pictures"
    env = dict(os.environ, LD_PRELOAD=str(shim), SWITCHSIM_CLOCK=clock, TZ="UTC", LC_ALL="C")
    done = subprocess.run([BIN / program, *arguments, pictures], input=session, env=env,
                          capture_output=True, timeout=120)
    out = done.stdout
    if out and not out.endswith(b"\n"):
        out += b"\n"  # a terminal's last line
    return done.returncode, out, done.stderr, pictures.read_bytes() if pictures.exists() else b""


def run_web(scratch, program, session, arguments, clock, piece):
    source = scratch / "session.in"
    source.write_bytes(session)
    prefix = scratch / "web"
    env = dict(os.environ, SWITCHSIM_CLOCK=clock, SWITCHSIM_PIECE=str(piece), TZ="UTC")
    done = subprocess.run([NODE, RUNNER, WASM / "programs" / f"{program}.js", source, prefix,
                           *arguments, "/pictures.dot"], env=env, capture_output=True,
                          timeout=300)
    if not done.stdout.strip():  # the runner prints the status when the program ends
        raise AssertionError(f"node failed: {done.stderr.decode(errors='replace')[-2000:]}")
    status = int(done.stdout.split()[-1])
    read = lambda suffix: Path(f"{prefix}.{suffix}").read_bytes()  # noqa: E731
    return status, read("out"), read("err"), read("pictures")


def first_difference(a, b):
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return f"at byte {at}: native {a[max(0, at - 40):at + 40]!r}\n   page   {b[max(0, at - 40):at + 40]!r}"


class Comparison(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="web-programs-"))
        cls.shim = cls.scratch / "clock_shim.so"
        compiler = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
        source = cls.scratch / "clock_shim.c"
        source.write_text(SHIM)
        subprocess.run([compiler, "-shared", "-fPIC", "-O2", "-o", cls.shim, source], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def compare_all(self, cases):
        """Runs (id, program, session, arguments, clock, piece) cases two at a time."""
        def one(number_case):
            number, (case_id, program, session, arguments, clock, piece) = number_case
            scratch = self.scratch / str(number)
            scratch.mkdir()
            native = run_native(scratch, program, session, arguments, clock, self.shim)
            web = run_web(scratch, program, session, arguments, clock, piece)
            return case_id, native, web
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            for case_id, native, web in pool.map(one, enumerate(cases, len(os.listdir(self.scratch)))):
                with self.subTest(case_id):
                    for what, a, b in zip(("status", "dialogue", "errors", "pictures"), native, web):
                        if a != b:
                            self.fail(f"{case_id}: the {what} differs "
                                      + (first_difference(a, b) if isinstance(a, bytes) else f"{a} != {b}"))

    def test_readme_sessions(self):
        self.compare_all([(f"README {program}", program, session.encode("latin-1"), ARGUMENTS,
                           CLOCK, 7) for program, _, session in readme_examples.EXAMPLES])

    def test_generated_and_damaged_sessions(self):
        cases = []
        for program in PROGRAMS:
            for number, session in golden.sessions(program):
                if number >= 5:
                    break
                # Pieces of every size: tokens and characters cut between reads.
                cases.append((f"{program} session {number}", program, session, ARGUMENTS, CLOCK,
                              [1, 7, 64, 4096, 65536][number]))
        self.compare_all(cases)

    def test_words_at_the_edges(self):
        long_word = "L" * 5000
        edges = [
            ("accents in and out", "1 Per\u00f9 Niccol\u00f2 citt\u00e0 x y\n4\n0\n".encode()),
            ("a character Latin-1 cannot hold", "1 \u015cimon Ann\u0101 Anna x y z\n4\n0\n".encode()),
            ("bytes that are not UTF-8", b"1 Ros\xe0si \xc3 via x y\n4\n0\n"),
            ("a word longer than a read", f"1 {long_word} Rossi Mario x y z\n4\n0\n".encode()),
            ("control characters", b"1 A\x01b C\x7fd x y z\n4\n0\n"),
            ("the end inside a prompt", b"1 Rossi Ma"),
            ("no input at all", b""),
            ("not a number at the menu", b"x 9 -1 2147483648\n0\n"),
        ]
        self.compare_all([(case_id, "addrbook", session, ARGUMENTS, CLOCK, 5)
                          for case_id, session in edges])

    def test_options(self):
        cases = [(f"{program} {' '.join(arguments)}", program, b"", arguments, CLOCK, 7)
                 for program in ("tollgate", "unitcharge")
                 for arguments in (["--help", "--pictures"], ["--version", "--pictures"],
                                   ["--bogus", "--pictures"])]
        self.compare_all(cases)

    def test_running_out_of_memory_is_said_and_fails(self):
        """callswitch built with a 20 MiB ceiling, its queue filled past it: the
        dialogue so far, "out of memory" and status 1, as natively; never a crash."""
        program = WASM.parent / "test-programs" / "callswitch_small_memory.js"
        if not program.exists():
            self.skipTest("the browser build has no callswitch_small_memory")
        session = b"7201 3100 4200 0012 55\n" + b"2 1 7201 0612345\n" * 1_000_000 + b"0\n"
        source = self.scratch / "memory.in"
        source.write_bytes(session)
        prefix = self.scratch / "memory"
        done = subprocess.run([NODE, RUNNER, program, source, prefix], capture_output=True,
                              env=dict(os.environ, SWITCHSIM_PIECE="65536"), timeout=600)
        self.assertEqual(done.stdout.split()[-1:], [b"1"], done.stderr[-2000:])
        self.assertEqual(Path(f"{prefix}.err").read_bytes(), b"callswitch: out of memory\n")
        native = subprocess.run([BIN / "callswitch"], input=session, capture_output=True,
                                timeout=300).stdout
        dialogue = Path(f"{prefix}.out").read_bytes()
        self.assertTrue(native.startswith(dialogue.removesuffix(b"\n")), "not the native dialogue")
        self.assertLess(len(dialogue), len(native) // 2, "the queue never filled the memory")

    def test_tollgate_speeds_where_binary128_differs(self):
        """Each (distance, seconds) pair: enters at barrier 2, leaves declaring barrier 0
        `distance` km away, charged `seconds` later (the clock's third reading)."""
        cases = []
        lines = (ROOT / "tests" / "data" / "tollgate_speed_cases.txt").read_text().splitlines()
        for line in lines:
            if not line.strip() or line.startswith("#"):
                continue
            distance, seconds, speed = line.split()
            session = f"2 {distance} 1 3 1 1\n2 0 P1\n3\n5 P1 0\n6\n0\n".encode()
            cases.append((f"tollgate {distance} km in {seconds} s", "tollgate", session,
                          ARGUMENTS, f"1797000000 0,0,{seconds}", 4096))
            self.assertIn(f"e':{speed}\n".encode(),
                          run_native(self.scratch, "tollgate", session, ARGUMENTS,
                                     f"1797000000 0,0,{seconds}", self.shim)[1],
                          f"{distance} km in {seconds} s is not {speed} km/h natively")
        self.assertTrue(cases, "no cases in the data file")
        self.compare_all(cases)


if __name__ == "__main__":
    missing = [what for what, there in (("the browser build", (WASM / "programs").is_dir()),
                                        ("the native build", BIN.is_dir()), ("node", NODE))
               if not there]
    if missing:
        print("skipped: no " + ", no ".join(missing))
        sys.exit(77)
    unittest.main()
