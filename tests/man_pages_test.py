#!/usr/bin/env python3
"""Tests of the manual pages: each one the build made renders with man -l
without a warning, and what it says about its program is what the program
does: every menu choice and option named, callswitch's routing table and
unitcharge's units as the programs route and charge, every example session
running to its end.

SWITCHSIM_MAN is the build's man/ folder, SWITCHSIM_MAN_BUILT whether scdoc
made the pages, SWITCHSIM_PAGES their names (colon-separated), SWITCHSIM_BIN
the programs. Skipped (77) where scdoc or man is missing. Run as a script.
"""

import gzip
import os
import re
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

MAN_DIR = Path(os.environ.get("SWITCHSIM_MAN", ""))
BIN = Path(os.environ.get("SWITCHSIM_BIN", ""))
PAGES = [name for name in os.environ.get("SWITCHSIM_PAGES", "").split(":") if name]
PROGRAMS = [name for name in PAGES if name != "switchsim-film"]
SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLE", "SEE ALSO"]


def render(name):
    """The page as man shows it 80 columns wide, and what man said on standard error."""
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    done = subprocess.run(["man", "--warnings", "-l", str(MAN_DIR / f"{name}.1.gz")],
                          capture_output=True, env=env, timeout=60)
    text = done.stdout.decode("utf-8")
    text = re.sub(r".\x08", "", text)  # no overstrike, whatever the pager settings
    return done.returncode, text, done.stderr.decode("utf-8", "replace")


def flat(text):
    """`text` with its line breaks and runs of blanks as one blank, hyphenation undone."""
    text = re.sub(r"\u2010\n\s*", "", text)
    return re.sub(r"\s+", " ", text)


def run(program, session, *arguments):
    return subprocess.run([str(BIN / program), *arguments], input=session.encode("latin-1"),
                          capture_output=True, timeout=60)


def table_rows(text, columns):
    """The rows of the first box-drawn table in `text` with `columns` cells, header first."""
    rows = []
    for line in text.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("\u2502").split("\u2502")]
        if line.strip().startswith("\u2502") and len(cells) == columns:
            rows.append(cells)
    return rows


class Pages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rendered = {name: render(name) for name in PAGES}

    def test_every_page_renders_whole_without_a_warning(self):
        self.assertTrue(PAGES)
        for name in PAGES:
            with self.subTest(name):
                status, text, errors = self.rendered[name]
                self.assertEqual((status, errors), (0, ""))
                headings = [line for line in text.splitlines() if re.match(r"[A-Z]", line)]
                for section in SECTIONS:
                    self.assertIn(section, headings)
                self.assertIn(f"{name} -", text)

    def test_pages_are_compressed_as_debian_wants(self):
        """gzip -9n: no file name and no time stamp in the header, so the same
        page makes the same bytes."""
        for name in PAGES:
            with self.subTest(name):
                raw = (MAN_DIR / f"{name}.1.gz").read_bytes()
                self.assertEqual(raw[:2], b"\x1f\x8b")
                self.assertEqual(raw[3] & 0x08, 0, "a file name in the header")
                self.assertEqual(raw[4:8], b"\0\0\0\0", "a time stamp in the header")
                self.assertEqual(gzip.decompress(raw), (MAN_DIR / f"{name}.1").read_bytes())

    def test_every_menu_choice_and_option_is_in_its_page(self):
        for program in PROGRAMS:
            with self.subTest(program):
                page = flat(self.rendered[program][1])
                # The menu as the program shows it first, after the example's start-up.
                session = (MAN_DIR / "examples" / f"{program}.txt").read_text("latin-1")
                out = run(program, session).stdout.decode("latin-1")
                start = out.index("MAIN MENU")
                menu = out[start:out.index("EXIT", start) + len("EXIT")]
                choices = re.findall(r"^\t\t(\d) ?-([^\n]*)$", menu, re.M)
                self.assertGreaterEqual(len(choices), 4)
                for number, label in choices:
                    named = f"{number} - {label.strip(' .:')}"
                    self.assertTrue(named in page, named)
                usage = run(program, "", "--help").stdout.decode()
                for option in set(re.findall(r"(?<![\w-])(--?[a-z][a-z0-9]*)", usage)):
                    self.assertRegex(page, rf"(?<![\w-]){option}(?![\w-])")
                self.assertTrue(f"Try '{program} --help'." in page)

    def test_film_page_names_every_option_of_the_tool(self):
        film = Path(__file__).resolve().parent.parent / "tools" / "switchsim-film"
        usage = subprocess.run([sys.executable, str(film), "--help"], capture_output=True,
                               text=True, timeout=60).stdout
        page = flat(self.rendered["switchsim-film"][1])
        for option in set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", usage)):
            self.assertRegex(page, rf"(?<![\w-]){option}(?![\w-])")
        self.assertTrue("-o - writes the page to standard output" in page)

    def test_examples_run_to_their_end(self):
        for program in PROGRAMS:
            with self.subTest(program):
                session = (MAN_DIR / "examples" / f"{program}.txt").read_text("latin-1")
                self.assertTrue(session.endswith("\n0\n"), session)
                done = run(program, session)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertRegex(done.stdout.decode("latin-1"), r"(?i)end computation\n?\Z")
                self.assertTrue(f"examples/{program}.txt" in flat(self.rendered[program][1]))


class Codes(unittest.TestCase):
    """The tables of codes in the pages, tried on the programs."""

    def page(self, program):
        if program not in PROGRAMS:
            self.skipTest(f"{program} is not in this build")
        status, text, _ = render(program)
        self.assertEqual(status, 0)
        return text

    def test_callswitch_routes_and_charges_as_its_table_says(self):
        rows = table_rows(self.page("callswitch"), 3)
        self.assertEqual(rows[0], ["prefix", "OUT queue", "units per call"])
        self.assertEqual(len(rows), 5)
        for prefix, letter, units in rows[1:]:
            with self.subTest(prefix):
                number = prefix + "01"
                # Set up, route, release, route, and the table.
                session = f"{number} 9 9 9 9\n2 1 {number} 555\n3\n2 0 {number} 555\n3\n1\n0\n"
                out = run("callswitch", session).stdout.decode("latin-1")
                self.assertIn(f" In coda: {letter} ", out)
                self.assertRegex(out, rf"sorgente: +{number}, conteggio: +{units}, type: 0")
        # A prefix the table does not name routes nowhere and charges nothing.
        unknown = next(f"{n:02d}" for n in range(100) if f"{n:02d}" not in [r[0] for r in rows])
        out = run("callswitch", f"{unknown}01 9 9 9 9\n2 1 {unknown}01 5\n3\n1\n0\n").stdout
        self.assertNotIn(b"In coda", out)
        self.assertRegex(out.decode("latin-1"), r"conteggio: +0, type: 0")

    def test_unitcharge_charges_as_its_table_says(self):
        rows = table_rows(self.page("unitcharge"), 2)
        self.assertEqual(rows[0], ["service", "units per request"])
        self.assertEqual([row[0] for row in rows[1:]], ["1", "2", "3", "4"])
        session = "".join(f"1 {service} Rossi\n" for service, _ in rows[1:]) + "2\n3\n0\n"
        out = run("unitcharge", session).stdout.decode("latin-1")
        totals = re.findall(r"Albero numero (\d) :\n\t\til cognome e'  Rossi\til numero di "
                            r"scatti e'  (\d+)", out)
        self.assertEqual(totals, [(row[0], row[1]) for row in rows[1:]])


if __name__ == "__main__":
    if os.environ.get("SWITCHSIM_MAN_BUILT") != "ON":
        print("skipped: the manual pages are not built (scdoc was not found)")
        sys.exit(77)
    if shutil.which("man") is None:
        print("skipped: man is not installed (Debian: man-db)")
        sys.exit(77)
    unittest.main()
