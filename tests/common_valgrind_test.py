#!/usr/bin/env python3
"""Every program under valgrind's memcheck, with --show and --pictures (the
pictures hold freed blocks back and release them later): a mid-sized generated
session and a damaged one each, and not one error, so that
`valgrind --error-exitcode` can judge the programs.

    SWITCHSIM_BIN=build/release/bin python3 tests/common_valgrind_test.py

Without valgrind it says so and exits 77 (CTest: skipped).
"""

import itertools
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "bench"))
import golden  # noqa: E402  (the generated sessions and their damage)

BIN = Path(os.environ.get("SWITCHSIM_BIN", ROOT / "build" / "release" / "bin"))
VALGRIND = shutil.which("valgrind")
ERRORS = 99


class Memcheck(unittest.TestCase):
    def test_every_program_with_its_pictures(self):
        with tempfile.TemporaryDirectory() as scratch:
            pictures = Path(scratch) / "pictures.dot"
            for program in golden.PROGRAMS:
                # The first session of the generator's larger size, and a damaged small one.
                sessions = [session for _, session in itertools.islice(golden.sessions(program), 2)]
                for number, session in enumerate(sessions):
                    with self.subTest(f"{program} session {number}"):
                        done = subprocess.run(
                            [VALGRIND, "-q", f"--error-exitcode={ERRORS}", BIN / program,
                             "--show", "--pictures", pictures],
                            input=session, capture_output=True, timeout=300,
                            env=dict(os.environ, LC_ALL="C"))
                        report = [line for line in done.stderr.decode("latin-1").splitlines()
                                  if line.startswith("==")]
                        self.assertNotEqual(done.returncode, ERRORS, "\n".join(report[:40]))
                        self.assertEqual(report, [])
                        self.assertEqual(done.returncode, 0)


if __name__ == "__main__":
    if VALGRIND is None:
        print("skipped: no valgrind on this machine")
        sys.exit(77)
    if not BIN.is_dir():
        print(f"skipped: no native build at {BIN}")
        sys.exit(77)
    unittest.main()
