#!/usr/bin/env python3
"""Tapes: a session written with --tape and played with --replay gives every
byte again, dialogue and pictures, for all ten programs; a tape that is not
whole, not a tape, of another program or version, or short of clock readings
is refused with one line and status 2 before anything is shown.

    SWITCHSIM_BIN=build/release/bin python3 tests/common_tape_test.py
"""

import itertools
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "bench"))
import golden  # noqa: E402  (the generated sessions and their damage)

BIN = Path(os.environ.get("SWITCHSIM_BIN", ROOT / "build" / "release" / "bin"))
SESSION = b"2 5 10 3 7 27\n2 1 AB123CD\n2 0 ZZ999\n3\n4\n5 AB123CD 0\n6\n1\n0\n"


def run(program, arguments, session=b"", **extra):
    return subprocess.run([BIN / program, *map(str, arguments)], input=session,
                          capture_output=True, timeout=120, env=dict(os.environ, TZ="UTC"),
                          **extra)


class Tapes(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.dir = Path(self.scratch.name)

    def tearDown(self):
        self.scratch.cleanup()

    def record_and_replay(self, program, session, options):
        """The first run with --tape and its replay: both runs' status, dialogue, pictures."""
        tape = self.dir / "session.tape"
        runs = []
        for source, first in (("first", True), ("replay", False)):
            pictures = self.dir / f"{source}.dot"
            arguments = [*options, "--pictures", pictures,
                         *(["--tape", tape] if first else ["--replay", tape])]
            done = run(program, arguments, session if first else b"")
            runs.append((done.returncode, done.stdout, done.stderr, pictures.read_bytes()))
        return runs

    def test_every_program_plays_its_sessions_again_byte_for_byte(self):
        for program in golden.PROGRAMS:
            # Generated sessions, most damaged on purpose, some cut in a prompt.
            for number, session in itertools.islice(golden.sessions(program), 6):
                for options in ([], ["--echo", "--utf8"]):
                    with self.subTest(f"{program} session {number} {' '.join(options)}"):
                        first, replay = self.record_and_replay(program, session, options)
                        self.assertEqual(first[0], 0)
                        for what, a, b in zip(("status", "dialogue", "errors", "pictures"),
                                              first, replay):
                            self.assertEqual(a, b, f"the {what} differs")

    def test_what_is_typed_comes_back_exactly(self):
        # Bytes of every kind, a line that no newline ends, and UTF-8 decoded as typed.
        sessions = [
            ("addrbook", [], b"1 Ros\xe0si \x01x\\y via\r p 9\n4\n1 A B C D"),
            ("addrbook", ["--utf8"], "1 Perù Niccolò città x y\n1 Ŝimon A b c d\n4\n".encode()),
            ("tollgate", ["--echo"], SESSION.replace(b"\n", b"\r\n")),
        ]
        for program, options, session in sessions:
            with self.subTest(f"{program} {session[:20]!r}"):
                first, replay = self.record_and_replay(program, session, options)
                self.assertEqual(first, replay)

    def test_a_bad_tape_is_refused_before_any_step(self):
        good = self.dir / "good.tape"
        self.assertEqual(run("tollgate", ["--tape", good], SESSION).returncode, 0)
        text = good.read_text()
        readings = [line for line in text.splitlines() if line.startswith("@ ")]
        self.assertEqual(len(readings), 4, text)
        cases = [
            ("not a tape", "hello\n", "not a switchsim tape"),
            ("empty", "", "not a switchsim tape"),
            ("another version", text.replace("tape 1\n", "tape 2\n", 1), "of version '2'"),
            ("another program", text.replace("program tollgate", "program addrbook"),
             "a tape of addrbook, not of tollgate"),
            ("cut in a line", text[:-3], "cut short"),
            ("cut in its head", "switchsim tape 1\nprogram tollgate\n", "cut short in its head"),
            ("a damaged escape", text.replace("> 3\n", "> 3\\x4\n"), "a damaged typed line"),
            ("a raw control byte", text.replace("> 3\n", "> 3\x01\n"), "a damaged typed line"),
            ("a damaged reading", text.replace(readings[0], "@ 17x", 1), "a damaged clock reading"),
            ("a clock reading missing", text.replace(readings[-1] + "\n", ""),
             "too few clock readings"),
            ("an unknown line", text + "? what\n", "not a line of a tape"),
            ("typing after the end", text.replace("> 0\n", "> 0\n.\n> 1\n"),
             "typing after the end of input"),
            ("an unknown input mode", text.replace("input\n", "input braille\n"),
             "an unknown input mode 'braille'"),
        ]
        for case, content, why in cases:
            with self.subTest(case):
                tape = self.dir / "bad.tape"
                tape.write_text(content, encoding="latin-1")
                done = run("tollgate", ["--replay", tape])
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, b"")
                message = done.stderr.decode()
                self.assertTrue(message.startswith(f"tollgate: cannot replay '{tape}': "), message)
                self.assertIn(why, message)
                self.assertEqual(message.count("\n"), 1, message)
        for path, reason in ((self.dir / "none.tape", "No such file or directory"),
                             (self.dir, "Is a directory")):
            done = run("tollgate", ["--replay", path])
            self.assertEqual((done.returncode, done.stdout, done.stderr.decode()),
                             (2, b"", f"tollgate: cannot replay '{path}': {reason}\n"))

    def test_the_options_and_a_tape_that_cannot_be_written(self):
        tape = self.dir / "t.tape"
        both = run("tollgate", ["--tape", tape, "--replay", tape], SESSION)
        self.assertEqual(both.returncode, 2)
        self.assertEqual(both.stderr.decode().splitlines()[0],
                         "tollgate: options '--tape' and '--replay' exclude each other")
        missing = run("tollgate", ["--replay"], SESSION)
        self.assertEqual(missing.stderr.decode().splitlines()[0],
                         "tollgate: option '--replay' requires an argument")
        refused = run("tollgate", ["--tape", self.dir / "no" / "t.tape"], SESSION)
        self.assertEqual((refused.returncode, refused.stdout), (2, b""))
        # A write that fails later: the dialogue goes on whole, the status says so.
        full = run("tollgate", ["--tape", "/dev/full"], SESSION)
        self.assertEqual(full.returncode, 1)
        self.assertEqual(full.stdout, run("tollgate", [], SESSION).stdout)
        self.assertEqual(full.stderr.decode(), "tollgate: cannot write '/dev/full': "
                         "No space left on device; no more tape\n")

    def test_a_session_cut_by_a_signal_keeps_its_finished_lines(self):
        tape = self.dir / "cut.tape"
        child = subprocess.Popen([BIN / "tollgate", "--tape", tape], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL)
        child.stdin.write(b"2 5 10 3 7 27\n2 1 AB123CD\n2 0 ZZ")
        child.stdin.flush()
        for _ in range(500):
            if tape.exists() and b"> 2 1 AB123CD\n" in tape.read_bytes():
                break
            subprocess.run(["sleep", "0.01"])
        child.kill()
        child.wait()
        child.stdin.close()
        # Whole lines only: the vehicle's line and the clock reading it took, not "2 0 ZZ".
        text = tape.read_bytes()
        self.assertTrue(text.endswith(b"\n") and b"> 2 1 AB123CD\n@ " in text, text)
        self.assertNotIn(b"ZZ", text)
        replay = run("tollgate", ["--replay", tape])
        self.assertEqual(replay.returncode, 0, replay.stderr)
        self.assertEqual(replay.stdout, run("tollgate", [], b"2 5 10 3 7 27\n2 1 AB123CD\n").stdout)


if __name__ == "__main__":
    if not BIN.is_dir():
        print(f"skipped: no native build at {BIN}")
        sys.exit(77)
    unittest.main()
