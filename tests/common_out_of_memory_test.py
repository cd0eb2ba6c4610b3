#!/usr/bin/env python3
"""Every program, its memory run out at several points: the dialogue up to there
whole, "<program>: out of memory" on standard error and status 1; never a signal,
never a partial picture, never a lost line.

Natively each program runs a session that only grows its structures, under a
table of address-space limits (RLIMIT_AS), plain, with --show and with
--pictures. In the browser build (when there is one) each program is built again
with a ceiling of 20 MiB (build/wasm/test-programs/) and runs the same session
under Node.js as the page runs it: plain, and with --pictures for the programs
whose pictures memory used to run out in.

    SWITCHSIM_BIN=build/release/bin SWITCHSIM_WASM=build/wasm/web python3 tests/common_out_of_memory_test.py
"""

import concurrent.futures
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BIN = Path(os.environ.get("SWITCHSIM_BIN", ROOT / "build" / "release" / "bin"))
WASM = Path(os.environ.get("SWITCHSIM_WASM", ROOT / "build" / "wasm" / "web"))
NODE = shutil.which("node")
RUNNER = ROOT / "tests" / "web" / "run_program.js"

MIB = 1 << 20
BUFFER = 1 << 16  # the console's output buffer: a lost one leaves the output at its edge


def growing_session(program, commands):
    """A session whose every command keeps one more record, none ever leaving."""
    start = {"tollgate": "2 5 10 3 7 27\n", "callswitch": "7201 3100 4200 0012 55\n",
             "msgsend": "Roma r0 r1 r2\nMilano m0 m1 m2\n"}.get(program, "")
    line = {
        "tollgate": lambda i: f"2 {i % 3} P{i % 1000000:06d}\n",
        "callswitch": lambda i: "2 1 7201 0612345\n",
        "proctree": lambda i: f"3 {i % 2} 4 {i * 7919 % 1000003} dati\n",
        "procstack": lambda i: f"3 {i % 2} 4 {i * 7919 % 1000003} dati\n",
        "learnbridge": lambda i: f"2 {i % 10} a{i * 7919 % 1000000:06d} a000000 x\n",
        "addrbook": lambda i: f"1 S{i * 7919 % 1000003:07d} Nome via_Roma medico 0612345\n",
        "msgsend": lambda i: f"2 {i % 3} Roma m{i % 97} testo{i}\n",
        "unitcharge": lambda i: f"1 {1 + i % 4} S{i * 7919 % 1000003:07d}\n",
        "portpoll": lambda i: f"2 {1 + i % 10} 3 {i * 7919 % 1000003} dati\n",
        "codepoll": lambda i: f"2 {1 + i % 3} {i * 7919 % 1000003} vite M6 Torino\n",
    }[program]
    return (start + "".join(line(i) for i in range(commands)) + "0\n").encode()


PROGRAMS = ["tollgate", "callswitch", "proctree", "procstack", "learnbridge", "addrbook",
            "msgsend", "unitcharge", "portpoll", "codepoll"]
# Address-space limits natively: the first leaves little more than the
# program itself needs to start, the others run out deeper in the session.
LIMITS = (4 * MIB, 10 * MIB, 20 * MIB)
OPTIONS = ([], ["--show"], ["--pictures"])
# Commands in a session: enough to fill the largest limit, and the page's ceiling,
# where tollgate's vehicles, with 32-bit links, take least room.
COMMANDS = {"tollgate": 1_000_000}


def tail_of(stream, keep=1 << 16):
    """Reads `stream` to its end, keeping its last `keep` bytes."""
    kept = b""
    while chunk := stream.read(1 << 20):
        kept = (kept + chunk)[-keep:]
    return kept


class OutOfMemory(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="out-of-memory-"))
        cls.sessions = {}
        for program in PROGRAMS:
            path = cls.scratch / f"{program}.in"
            path.write_bytes(growing_session(program, COMMANDS.get(program, 640_000)))
            cls.sessions[program] = path

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def check_ending(self, case, program, status, out, errors, whole):
        """`whole` is a file holding the dialogue of the session run to its end."""
        self.assertEqual(status, 1, f"{case}: status {status}; errors end {errors[-300:]!r}")
        self.assertTrue(errors.endswith(f"{program}: out of memory\n".encode()),
                        f"{case}: errors end {errors[-300:]!r}")
        out = out.removesuffix(b"\n")  # a terminal's last line, in the page
        with whole.open("rb") as f:
            self.assertEqual(f.read(len(out)), out, f"{case}: not the dialogue")
        self.assertLess(len(out), whole.stat().st_size * 0.9, f"{case}: memory never ran out")
        if out:
            self.assertNotEqual(len(out) % BUFFER, 0, f"{case}: the last buffer was lost")

    def whole_dialogue(self, program, arguments=()):
        """A file holding the dialogue of `program`'s session run to its end."""
        whole = self.scratch / "whole"
        with self.sessions[program].open("rb") as source, whole.open("wb") as sink:
            subprocess.run([BIN / program, *arguments], stdin=source, stdout=sink, check=True,
                           timeout=300)
        return whole

    def test_natively(self):
        if resource.getrlimit(resource.RLIMIT_AS)[1] != resource.RLIM_INFINITY:
            self.skipTest("the address space is limited already")
        for program in PROGRAMS:
            whole = self.whole_dialogue(program)
            for limit in LIMITS:
                for options in OPTIONS:
                    case = f"{program} {' '.join(options)} under {limit / MIB:g} MiB"
                    with self.subTest(case):
                        self.run_native(case, program, options, limit, whole)

    def run_native(self, case, program, options, limit, whole):
        # The pictures go to a pipe, of which only the end is kept, like the errors.
        pictures_out, pictures_in = os.pipe()
        arguments = [arg for option in options
                     for arg in ([option, f"/dev/fd/{pictures_in}"] if option == "--pictures"
                                 else [option])]

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        out = self.scratch / "out"
        with self.sessions[program].open("rb") as source, out.open("wb") as sink:
            child = subprocess.Popen([BIN / program, *arguments], stdin=source, stdout=sink,
                                     stderr=subprocess.PIPE, preexec_fn=limited,
                                     pass_fds=(pictures_in,))
            os.close(pictures_in)
            with open(pictures_out, "rb") as pictures_pipe, child.stderr, \
                    concurrent.futures.ThreadPoolExecutor(1) as pool:
                pictures = pool.submit(tail_of, pictures_pipe)
                errors = tail_of(child.stderr)
                pictures = pictures.result()
            status = child.wait(timeout=300)
        self.check_ending(case, program, status, out.read_bytes(), errors, whole)
        if "--show" not in options:
            self.assertEqual(errors, f"{program}: out of memory\n".encode(), case)
        if "--pictures" in options and pictures:
            # Whole steps only: the last is a graph with its closing brace.
            self.assertTrue(pictures.endswith(b"\n}\n"), f"{case}: pictures end {pictures[-200:]!r}")

    def test_in_the_page(self):
        folder = WASM.parent / "test-programs"
        if NODE is None or not (folder / "addrbook_small_memory.js").exists():
            self.skipTest("no browser build with the small-memory programs, or no node")
        for program in PROGRAMS:
            whole = self.whole_dialogue(program, ("--echo", "--utf8"))
            # Drawn too, those that ran out in the middle of a picture before.
            drawn = program in ("learnbridge", "addrbook", "proctree")
            for options in ([], ["--pictures", "/pictures.dot"]) if drawn else ([],):
                case = f"{program} {' '.join(options)} in the page"
                with self.subTest(case):
                    prefix = self.scratch / "page"
                    done = subprocess.run(
                        [NODE, RUNNER, folder / f"{program}_small_memory.js",
                         self.sessions[program], prefix, "--echo", "--utf8", *options],
                        env=dict(os.environ, SWITCHSIM_PIECE="65536",
                                 SWITCHSIM_PICTURES_TAIL="65536"),
                        capture_output=True, timeout=600)
                    status = int(done.stdout.split()[-1]) if done.stdout.strip() else None
                    errors = Path(f"{prefix}.err").read_bytes()
                    self.assertEqual(errors, f"{program}: out of memory\n".encode(),
                                     f"{case}: {done.stderr[-500:]!r}")
                    self.check_ending(case, program, status, Path(f"{prefix}.out").read_bytes(),
                                      errors, whole)
                    if options:
                        pictures = Path(f"{prefix}.pictures").read_bytes()
                        self.assertTrue(pictures.endswith(b"\n}\n"), f"{case}: {pictures[-200:]!r}")


if __name__ == "__main__":
    if not BIN.is_dir():
        print(f"skipped: no native build at {BIN}")
        sys.exit(77)
    unittest.main()
