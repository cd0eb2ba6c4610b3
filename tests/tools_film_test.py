#!/usr/bin/env python3
"""Tests of tools/switchsim-film: a pictures file and the page folder in, one
HTML file out.

The first classes run the tool on small pictures files and a small stand-in
page folder made here, and take apart the file it writes; the last packs the
real page (SWITCHSIM_PAGE, else build/release/web) and drives a headless
Chromium over the DevTools protocol to play the film as a user would. Run as
a script.
"""

import base64
import fcntl
import gzip
import hashlib
import os
import re
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "web"))
from devtools import CHROMIUM, DevTools  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
FILM = ROOT / "tools" / "switchsim-film"
PAGE = Path(os.environ.get("SWITCHSIM_PAGE") or ROOT / "build" / "release" / "web")

# Words a user may type: anything but white space. None of them may reach the
# page as markup.
HOSTILE = [
    "<script>alert(1)</script>", "-->", "</script>", "&amp;", "</pre>", "]]>",
    "<img/src=x/onerror=alert(2)>", "<svg/onload=alert(3)>", "\u2401", "a\u2028b\u2029c",
    "x\x1cy\x1dz\x1e\x85", '{}|<>"\\', "'sha256-AAAA'", "<!--<script>",
]


def dialogue_lines(text):
    """The dialogue lines of a step whose dialogue is `text`, as the writer puts them."""
    *whole, last = text.split("\n")
    return ["//|" + line for line in whole] + (["//+" + last] if last else [])


def record(text):
    """`text` as a field of a DOT record label, inside a quoted string."""
    return re.sub(r'([{}|<>"\\ ])', r"\\\1", text)


def quoted(text):
    return '"' + re.sub(r'(["\\])', r"\\\1", text) + '"'


def booths_graph(queues, transit):
    """A picture like tollgate's: the booth queues and the vehicles in transit."""
    body = ['rankdir=LR;', 'node [shape=record, fontname="DejaVu Sans Mono"];',
            'subgraph cluster_booths {', '  label="barriere";']
    for number, plates in enumerate(queues):
        fields = "|".join(record(plate) for plate in plates) or "vuota"
        body.append(f'  q{number} [label="{{coda {number}|{fields}}}"];')
    body += ["}", "subgraph cluster_transit {", '  label="in transito";']
    for number, (plate, km) in enumerate(transit):
        body.append(f'  v{number} [label="{{{record(plate)}|km {km}}}"];')
    body.append("}")
    body += [f"q0 -> v{number};" for number in range(len(transit))]
    if transit:
        body.append(f'last [shape=box, label={quoted("ultima targa: " + transit[-1][0])}];')
    return body


MENU = "\n1\tinserimento veicolo\n2\tuscita veicolo\n0\tfine\n Inserire scelta:"


def tollgate_steps(extra=0):
    """(name, tokens, dialogue, graph body) of a small tollgate session whose users
    typed the hostile words, `extra` ordinary steps after them, and its end. The
    names take both forms a writer uses: the menu's text with the values typed,
    and the older "choice N"."""
    steps = [("start-up", [], "\nTabella per la gestione di 5 barriere di pedaggio" + MENU,
              booths_graph([[], [], []], []))]
    queue = []
    for word in HOSTILE:
        queue.append(word)
        steps.append((f"1 INSERIMENTO VEICOLO · 0 {word}", ["1", "0", word],
                      f"1\ninserisci numero coda da 0 a 2:0\ninserire targa:{word}" + MENU,
                      booths_graph([queue[-3:], [], []], [(word, 12)])))
    for number in range(extra):
        plate = f"AB{number:03d}CD"
        choice = 1 + number % 2
        steps.append((f"choice {choice}", [str(choice), plate],
                      f"{choice}\ninserire targa:{plate}\n" + "riga\n" * (number % 7) + MENU,
                      booths_graph([[plate], [f"ZZ{number}"], []], [(plate, number)])))
    steps.append(("end", ["0"], "0\nEND COMPUTATION\n", ["fine;"]))
    return steps


def pictures_lines(steps, program="tollgate"):
    lines = [f"// switchsim pictures: {program}"]
    for number, (name, tokens, dialogue, body) in enumerate(steps):
        lines.append(f"// step {number}: {name}")
        if tokens:
            lines.append("//> " + " ".join(tokens))
        lines += dialogue_lines(dialogue)
        lines += [f'digraph "step {number}" {{'] + ["  " + line for line in body] + ["}"]
    return lines


def pictures_text(steps, program="tollgate"):
    return "\n".join(pictures_lines(steps, program)) + "\n"


def run_film(*args, env=None, film=FILM, **how):
    return subprocess.run([str(film), *map(str, args)], capture_output=True, text=True,
                          env=env, check=False, timeout=240, **how)


# A page folder like web/'s, small enough to check the packing byte by byte: a
# style sheet, scripts before and after Graphviz's, one deferred, one with
# CR LF line ends (the HTML parser makes them line feeds, and the hash must be
# of what it makes), an icon and a commented-out script the film must not
# touch, the page's own data block and inline style.
STAND_IN = {
    "index.html": """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'self'; img-src 'self' blob:">
<title>switchsim</title>
<link rel="icon" href="icon.svg">
<link rel="stylesheet" href="page.css">
<link href="more.css" rel="stylesheet">
<style>#own { color: red; }</style>
<script src="graphviz.js"></script>
<script src="pictures.js"></script>
<script type="application/json" id="own-data">{"a": 1}</script>
<script src='view.js' defer></script>
<script src="crlf.js"></script>
</head>
<body>
<main id="app"><p>page</p></main>
<!-- <script src="old.js"></script> -->
</body>
</html>
""",
    "page.css": "body { margin: 0; }\n",
    "more.css": "\ufeffmain { display: grid; }\n",
    "pictures.js": "\"use strict\";\nwindow.pictures = 1;\n",
    "view.js": "\"use strict\";\nwindow.view = document.getElementById(\"app\");\n",
    "crlf.js": "\"use strict\";\r\nwindow.crlf = 2;\r\n",
    "graphviz.js": "/* a stand-in for Graphviz */ window.Viz = {};\n" * 50,
    "icon.svg": "<svg/>",
}


def make_page_folder(folder, **changes):
    """The stand-in page folder, with files replaced (text) or removed (None)."""
    folder.mkdir(parents=True, exist_ok=True)
    for name, text in {**STAND_IN, **changes}.items():
        if text is not None:
            (folder / name).write_text(text, encoding="utf-8", newline="")
    return folder


class Film:
    """A written film taken apart: its blocks unpacked, its policy, its inline code."""

    BLOCK = re.compile(r'<script type="application/octet-stream" id="([^"]+)" '
                       r'data-encoding="gzip\+base64">([^<]*)</script>')

    def __init__(self, path):
        self.html = Path(path).read_text(encoding="utf-8")
        self.blocks = {}
        for name, data in self.BLOCK.findall(self.html):
            self.assert_(name not in self.blocks, f"two blocks {name}")
            self.assert_(re.fullmatch(r"[A-Za-z0-9+/]*={0,2}", data), f"{name} is not base64")
            self.blocks[name] = gzip.decompress(base64.b64decode(data))
        self.rest = self.BLOCK.sub("", self.html)
        policies = re.findall(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">',
                              self.html)
        self.assert_(len(policies) == 1, f"{len(policies)} policies")
        self.policy = dict((part.split(None, 1) + [""])[:2]
                           for part in policies[0].split("; "))
        self.scripts = re.findall(r"<script>(.*?)</script>", self.rest, re.S)
        self.styles = re.findall(r"<style>(.*?)</style>", self.rest, re.S)

    @staticmethod
    def assert_(condition, what):
        if not condition:
            raise AssertionError(what)

    @property
    def pictures(self):
        return self.blocks["switchsim-film"]


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


class Workspace(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="film-test-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.page_folder = make_page_folder(self.folder / "web")

    def write(self, name, content):
        path = self.folder / name
        if isinstance(content, str):
            content = content.encode("utf-8")
        path.write_bytes(content)
        return path

    def film(self, source, page, *more):
        return run_film(source, "-o", page, "--page", self.page_folder, *more)

    def assert_one_error_line(self, result, status, *fragments):
        self.assertEqual(result.returncode, status, result.stderr)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertTrue(lines[0].startswith("switchsim-film: "), lines[0])
        for fragment in fragments:
            self.assertIn(fragment, lines[0])
        return lines[0]

    def listing(self):
        return sorted(name for name in os.listdir(self.folder) if name != "web")


class PackingTest(Workspace):
    """A session whose users typed every hostile word, packed with the stand-in page."""

    def setUp(self):
        super().setUp()
        self.text = pictures_text(tollgate_steps())
        source = self.write("pics.dot", self.text)
        result = self.film(source, self.folder / "page.html")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.page = Film(self.folder / "page.html")

    def test_the_blocks_carry_the_file_and_graphviz_exactly(self):
        self.assertEqual(self.page.pictures, self.text.encode())
        self.assertEqual(self.page.blocks["switchsim-graphviz"], STAND_IN["graphviz.js"].encode())
        # Both before the page's first script, so that a script finds them wherever it runs.
        html = self.page.html
        self.assertLess(html.index('id="switchsim-film"'), html.index("<script>"))
        self.assertLess(html.index('id="switchsim-graphviz"'), html.index("<script>"))
        # Made again, the same bytes: no time stamp in the gzip headers.
        self.film(self.folder / "pics.dot", self.folder / "again.html")
        self.assertEqual((self.folder / "again.html").read_bytes(),
                         (self.folder / "page.html").read_bytes())

    def test_the_page_inlined_in_order(self):
        page = self.page
        self.assertEqual(page.styles, ["body { margin: 0; }\n", "main { display: grid; }\n",
                                       "#own { color: red; }"])
        # Graphviz's script comes as the block; the deferred one runs after the document's parsing.
        self.assertEqual(page.scripts, [STAND_IN["pictures.js"], '"use strict";\nwindow.crlf = 2;\n',
                                        STAND_IN["view.js"]])
        self.assertLess(page.rest.index("window.view"), page.rest.index("</body>"))
        self.assertGreater(page.rest.index("window.view"), page.rest.index('<main id="app">'))
        self.assertIn('<script type="application/json" id="own-data">{"a": 1}</script>', page.html)
        self.assertIn('<!-- <script src="old.js"></script> -->', page.html)
        # Nothing left to fetch: no src, no href but the fragments.
        markup = re.sub(r"<!--.*?-->", "", page.rest, flags=re.S)
        for reference in re.findall(r'\b(?:src|href)\s*=\s*["\']?([^"\'\s>]*)', markup):
            self.assertTrue(reference.startswith("#"), reference)

    def test_the_policy_hashes_each_inline_script_and_style(self):
        policy = self.page.policy
        self.assertEqual(set(policy), {"default-src", "script-src", "style-src", "img-src",
                                       "base-uri", "form-action"})
        self.assertEqual(policy["default-src"], "'none'")
        sources = policy["script-src"].split()
        self.assertEqual(sources[-2:], ["blob:", "'wasm-unsafe-eval'"])
        self.assertEqual(sorted(sources[:-2]), sorted(digest(script) for script in self.page.scripts))
        self.assertEqual(sorted(policy["style-src"].split()),
                         sorted(digest(style) for style in self.page.styles))
        self.assertEqual(policy["img-src"], "data: blob:")
        self.assertEqual((policy["base-uri"], policy["form-action"]), ("'none'", "'none'"))
        # Before anything it governs.
        self.assertLess(self.page.html.index("Content-Security-Policy"), self.page.html.index("<style"))

    def test_hostile_words_only_inside_the_blocks(self):
        self.assertIn("<script>alert(1)</script>".encode(), self.page.pictures)
        # Outside its blocks, the film of this session is the film of any other.
        harmless = self.write("harmless.dot", pictures_text([("start-up", [], "ciao\n", ["a;"])],
                                                            program="addrbook"))
        self.film(harmless, self.folder / "harmless.html")
        self.assertEqual(self.page.rest, Film(self.folder / "harmless.html").rest)
        self.assertNotIn("alert(", self.page.rest)
        self.assertEqual(len(re.findall(r"<script", self.page.html, re.I)),
                         len(re.findall(r"</script", self.page.html, re.I)))


class AcceptedVariantsTest(Workspace):
    """Files that differ in form but not in content: the page gets the same text,
    in the one form it reads (UTF-8, line feeds, no byte order mark)."""

    def test_variants(self):
        steps = tollgate_steps()[:3] + tollgate_steps()[-1:]
        lines = pictures_lines(steps)
        end = lines.index("// step 3: end")
        variants = {
            "plain": ("\n".join(lines) + "\n", lines),
            "no final line feed": ("\n".join(lines), lines),
            "CR LF line ends": ("\r\n".join(lines) + "\r\n", lines),
            "byte order mark": ("\ufeff" + "\n".join(lines) + "\n", lines),
            "no end step (stopped between steps)": ("\n".join(lines[:end]) + "\n", lines[:end]),
            "no tokens lines": ("\n".join(line for line in lines if not line.startswith("//>")),
                                [line for line in lines if not line.startswith("//>")]),
            "empty and blank dialogue": (
                pictures_text([("start-up", [], "", ["a;"]), ("choice 1", [], "\n\n  \t x\n", ["b;"]),
                               ("end", [], "  ", ["c;"])]), None),
        }
        page = self.folder / "page.html"
        for name, (text, expected) in variants.items():
            with self.subTest(name):
                result = self.film(self.write("pics.dot", text), page)
                self.assertEqual(result.returncode, 0, result.stderr)
                expected = text if expected is None else "\n".join(expected) + "\n"
                self.assertEqual(Film(page).pictures, expected.encode())

    def test_bytes_not_utf8_reach_the_page_replaced(self):
        lines = pictures_lines(tollgate_steps()[:2])
        raw = ("\n".join(lines) + "\n").encode().replace(b"inserire targa:", b"inserire targa:\xff\xfe")
        page = self.folder / "page.html"
        result = self.film(self.write("pics.dot", raw), page)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("targa:\ufffd\ufffd".encode(), Film(page).pictures)


class BrokenFileTest(Workspace):
    """A file that is foreign, broken, or cut before its first whole step: one line
    naming where, status 2, and the page at -o neither made nor touched."""

    def cases(self):
        """(name, lines or the text itself, fragments of the error line)"""
        lines = pictures_lines(tollgate_steps()[:4])  # steps 0 to 3, no end
        whole = "\n".join(lines) + "\n"
        at = {line: number for number, line in enumerate(lines, start=1)}
        graph0, graph1 = at['digraph "step 0" {'], at['digraph "step 1" {']
        step2 = next(n for n, line in enumerate(lines, start=1) if line.startswith("// step 2: "))
        plus0 = next(n for n, line in enumerate(lines, start=1) if line.startswith("//+"))
        tokens2 = step2 + 1
        dialogue2 = step2 + 2
        cut = lambda count: lines[:count]  # noqa: E731
        swap = lambda number, line: lines[:number - 1] + [line] + lines[number:]  # noqa: E731
        # The last line of a file that ends inside a step (such files are filmed,
        # CutFileTest) is the beginning of a line that may come there. A line
        # feed after a line that could only have been cut, or a last line that
        # begins no line its place may hold, is a broken file.
        piece = lambda count, last: "\n".join(cut(count) + [last])  # noqa: E731
        return [
            ("a header cut short, then a line feed", cut(step2 - 1) + ["// ste"],
             [f"line {step2}:", "header of step 2 is broken"]),
            ("a graph's first line cut short, then a line feed", cut(step2) + ['digraph "st'],
             [f"line {step2 + 1}:", "step 2", "'{'"]),
            ("cut, then the next step", cut(graph1 + 2) + lines[step2 - 1:],
             [f"line {graph1 + 3}:", "step 1 ends before its graph closes"]),
            ("cut short in a header of another number", piece(step2 - 1, "// step 3"),
             [f"line {step2}:", "header of step 2 is broken"]),
            ("cut short in a typed-tokens line after the dialogue", piece(dialogue2, "//> 9"),
             [f"line {dialogue2 + 1}:", "step 2", "'//>'"]),
            ("cut short in a line no step holds", piece(dialogue2, "graph"),
             [f"line {dialogue2 + 1}:", "step 2", "expected dialogue or its graph"]),
            ("zeros after the last whole step (a file system's leftover)", whole + "\0" * 600,
             [f"line {len(lines) + 1}:", "header of step 4", "\\x00"]),
            ("only the header of step 0", cut(2), ["line 2:", "step 0 is cut short", "no whole step"]),
            ("cut in the graph of step 0", piece(graph0 + 1, "  a -"),
             [f"line {graph0 + 2}:", "step 0 is cut short", "no whole step"]),
            ("cut in the first step's header", lines[0] + "\n// step", ["line 2:", "step 0 is cut short"]),
            ("steps out of order", swap(step2, "// step 3: choice 1"), [f"line {step2}:", "step 3", "step 2"]),
            ("step repeated", swap(step2, "// step 1: choice 1"), [f"line {step2}:", "step 1", "step 2"]),
            ("a step with no graph", lines[:graph1 - 1] + lines[step2 - 1:],
             [f"line {graph1}:", "step 1 has no graph"]),
            ("dialogue after //+", lines[:plus0] + ["//|more"] + lines[plus0:],
             [f"line {plus0 + 1}:", "step 0", "'//+'"]),
            ("tokens after the dialogue", lines[:dialogue2] + ["//> 9"] + lines[dialogue2:],
             [f"line {dialogue2 + 1}:", "step 2", "'//>'"]),
            ("two tokens lines", lines[:tokens2] + ["//> 9"] + lines[tokens2:],
             [f"line {tokens2 + 1}:", "step 2", "'//>'"]),
            ("tokens between steps", lines[:step2 - 1] + ["//> 9"] + lines[step2 - 1:],
             [f"line {step2}:", "header of step 2", "'//>'"]),
            ("dialogue between steps", lines[:step2 - 1] + ["//|stray"] + lines[step2 - 1:],
             [f"line {step2}:", "header of step 2"]),
            ("dialogue before the first step", lines[:1] + ["//|hello"] + lines[1:],
             ["line 2:", "header of step 0"]),
            ("a graph line not ending with {", swap(graph1, 'digraph "step 1"'),
             [f"line {graph1}:", "step 1", "'{'"]),
            ("no steps at all", lines[:1], ["no steps"]),
        ]

    def test_broken_files(self):
        page = self.folder / "page.html"
        for name, lines, fragments in self.cases():
            source = self.write("pics.dot", lines if isinstance(lines, str) else "\n".join(lines) + "\n")
            with self.subTest(name, existing_page=False):
                result = self.film(source, page)
                self.assert_one_error_line(result, 2, "pics.dot", *fragments)
                self.assertEqual(self.listing(), ["pics.dot"])
            with self.subTest(name, existing_page=True):
                page.write_text("a good page from before")
                result = self.film(source, page)
                self.assert_one_error_line(result, 2, *fragments)
                self.assertEqual(page.read_text(), "a good page from before")
                self.assertEqual(self.listing(), ["page.html", "pics.dot"])
                page.unlink()

    def test_foreign_files(self):
        good = pictures_text(tollgate_steps()[:2])
        foreign = {
            "empty": "",
            "a plain DOT file": 'digraph "g" {\n  a -> b\n}\n',
            "a program name not of a-z": good.replace("tollgate", "Tollgate", 1),
            "no program name": good.replace("tollgate", "", 1),
            "the first line after a blank one": "\n" + good,
            "binary": bytes(range(256)) * 4,
        }
        for name, content in foreign.items():
            with self.subTest(name):
                result = self.film(self.write("other.txt", content), self.folder / "page.html")
                self.assert_one_error_line(result, 2, "other.txt", "not a switchsim pictures file")
                self.assertFalse((self.folder / "page.html").exists())

    def test_missing_and_unreadable_files(self):
        result = self.film(self.folder / "none.dot", self.folder / "page.html")
        self.assert_one_error_line(result, 2, "none.dot", "No such file")
        result = self.film(self.folder, self.folder / "page.html")
        self.assert_one_error_line(result, 2, "cannot read")
        self.assertEqual(self.listing(), [])

    def test_control_characters_reach_the_terminal_escaped(self):
        broken = pictures_lines(tollgate_steps()[:1]) + ["// step 1: x", "\x1b[31mred"]
        result = self.film(self.write("pics.dot", "\n".join(broken)), self.folder / "p.html")
        line = self.assert_one_error_line(result, 2, "step 1", "\\x1b[31mred")
        self.assertNotIn("\x1b", line)


class CutFileTest(Workspace):
    """A file that ends inside a step, as a write that failed or a writer stopped
    in the middle of one leaves it, at any byte: the whole steps before it are
    filmed, status 0, and one line says which step was left out."""

    def setUp(self):
        super().setUp()
        # Step 3 holds a typed character of three UTF-8 bytes, to be cut inside.
        steps = tollgate_steps()
        self.steps = steps[:3] + [steps[1 + HOSTILE.index("\u2401")]]
        self.whole = pictures_text(self.steps[:3]).encode()
        self.full = pictures_text(self.steps).encode()
        self.assertTrue(self.full.startswith(self.whole))

    def film_cut(self, content, *more):
        source = self.write("pics.dot", content)
        page = self.folder / "page.html"
        page.unlink(missing_ok=True)
        return source, page, self.film(source, page, *more)

    def notice(self, source, content, cut, filming):
        lines = content.count(b"\n") + (not content.endswith(b"\n"))
        return (f"switchsim-film: {source} line {lines}: step {cut} is cut short "
                f"(the file ends inside it); filming {filming}\n")

    def cuts(self):
        """Where step 3 may end, as offsets into the file: one byte into each of its
        lines, in the middle, just before the line feed and after it, and inside
        the three-byte character. Of a run of lines alike (the dialogue's '//|'
        lines, the graph's body) the first two only."""
        start, full = len(self.whole), self.full
        ends = [at for at in range(start, len(full) - 1) if full[at] == ord("\n")]
        kinds = []
        cuts = set()
        for begin, end in zip([start] + [at + 1 for at in ends], ends):
            kinds.append(full[begin:begin + (3 if full[begin:begin + 1] == b"/" else 2)])
            if kinds[-3:] != kinds[-1:] * 3:
                cuts.update({begin + 1, (begin + end) // 2, end, end + 1})
        character = full.index("\u2401".encode(), start)
        cuts.update({character + 1, character + 2})
        return sorted(cuts - {start, len(full) - 1, len(full)})

    def test_cut_anywhere_in_a_step(self):
        for cut in self.cuts():
            content = self.full[:cut]
            with self.subTest(cut=cut, ends_with=content[-12:]):
                source, page, result = self.film_cut(content)
                self.assertEqual((result.returncode, result.stderr),
                                 (0, self.notice(source, content, 3, "steps 0 to 2")))
                self.assertEqual(Film(page).pictures, self.whole)

    def test_variants(self):
        crlf = self.full.replace(b"\n", b"\r\n")
        in_graph = self.full.index(b"\n", self.full.index(b'digraph "step 3"')) + 5
        step1 = self.full.index(b"// step 1: ")
        cases = [
            # (name, content, the step cut short or None, what is filmed)
            ("the last line '}' without its line feed: whole", self.full[:-1], None, self.full),
            ("CR LF, cut in a graph", crlf[:crlf.index(b'digraph "step 3"') + 60], 3, self.whole),
            ("CR LF, cut between CR and LF", crlf[:crlf.index(b"\r\n", crlf.index(b"// step 3")) + 1],
             3, self.whole),
            ("byte order mark", b"\xef\xbb\xbf" + self.full[:in_graph], 3, self.whole),
            ("cut in step 1", self.full[:step1 + 30], 1, self.full[:step1]),
        ]
        for name, content, cut, filmed in cases:
            with self.subTest(name):
                source, page, result = self.film_cut(content)
                filming = "step 0" if cut == 1 else "steps 0 to 2"
                said = "" if cut is None else self.notice(source, content, cut, filming)
                self.assertEqual((result.returncode, result.stderr), (0, said))
                self.assertEqual(Film(page).pictures, filmed)

    def test_said_once_the_page_is_written(self):
        content = self.full[:len(self.whole) + 40]
        source, page, result = self.film_cut(content)
        self.assertEqual(result.returncode, 0, result.stderr)
        done = subprocess.run([str(FILM), source, "-o", "-", "--page", self.page_folder],
                              capture_output=True, timeout=240)
        self.assertEqual((done.returncode, done.stdout), (0, page.read_bytes()))
        self.assertEqual(done.stderr.decode(), self.notice(source, content, 3, "steps 0 to 2"))
        # A page that cannot be written is the one thing said.
        self.assert_one_error_line(self.film(source, "/dev/full"), 1, "write error")


class PageFolderTest(Workspace):
    """Where the page is found, and a page that cannot be packed: one line, status 2,
    nothing written."""

    def setUp(self):
        super().setUp()
        self.source = self.write("pics.dot", pictures_text(tollgate_steps()[:2]))

    def test_page_folders_that_cannot_be_packed(self):
        index = STAND_IN["index.html"]
        cases = [
            ("a missing folder", None, ["no page folder", "nowhere"]),
            ("no index.html", {"index.html": None}, ["no page folder", "no index.html"]),
            ("no Graphviz", {"graphviz.js": None}, ["graphviz.js"]),
            ("a missing style sheet", {"more.css": None}, ["more.css", "No such file"]),
            ("a missing script", {"view.js": None}, ["view.js", "No such file"]),
            ("a script outside the folder", {"index.html": index.replace('"pictures.js"', '"../pics.dot"')},
             ["'../pics.dot'", "not a file of the page folder"]),
            ("a script from the network", {"index.html": index.replace('"pictures.js"', '"https://x.org/a.js"')},
             ["https://x.org/a.js", "not a file of the page folder"]),
            ("a script that would end itself", {"view.js": 'let a = "</script>";\n'}, ["view.js", "</script"]),
            ("a style sheet that would end itself", {"page.css": "/* </style> */\n"}, ["page.css", "</style"]),
            ("a module script", {"index.html": index.replace('src="crlf.js"', 'type="module" src="crlf.js"')},
             ["module"]),
        ]
        page = self.folder / "page.html"
        for name, changes, fragments in cases:
            with self.subTest(name):
                shutil.rmtree(self.folder / "broken", True)
                folder = self.folder / "nowhere" if changes is None else \
                    make_page_folder(self.folder / "broken", **changes)
                page.write_text("a good page from before")
                result = run_film(self.source, "-o", page, "--page", folder)
                self.assert_one_error_line(result, 2, *fragments)
                self.assertEqual(page.read_text(), "a good page from before")
                self.assertEqual(self.listing(), ["broken", "page.html", "pics.dot"][changes is None:])

    def test_default_folders(self):
        """Without --page: the installed layout beside the script, else the build tree's:
        the native build's, then the browser build's."""
        tree = self.folder / "tree"
        (tree / "bin").mkdir(parents=True)
        film = tree / "bin" / "switchsim-film"
        shutil.copy(FILM, film)
        page = self.folder / "page.html"

        result = run_film(self.source, "-o", page, film=film)
        line = self.assert_one_error_line(result, 2, "no page folder", "--page DIR")
        self.assertIn(str(tree / "share" / "switchsim" / "web"), line)
        self.assertIn(str(tree / "build" / "release" / "web"), line)
        self.assertIn(str(tree / "build" / "wasm" / "web"), line)

        make_page_folder(tree / "build" / "wasm" / "web", **{"graphviz.js": "browser build"})
        self.assertEqual(run_film(self.source, "-o", page, film=film).returncode, 0)
        self.assertEqual(Film(page).blocks["switchsim-graphviz"], b"browser build")

        make_page_folder(tree / "build" / "release" / "web", **{"graphviz.js": "built"})
        self.assertEqual(run_film(self.source, "-o", page, film=film).returncode, 0)
        self.assertEqual(Film(page).blocks["switchsim-graphviz"], b"built")

        make_page_folder(tree / "share" / "switchsim" / "web", **{"graphviz.js": "installed"})
        link = self.folder / "link"
        link.symlink_to(film)  # a link on PATH to the installed script
        self.assertEqual(run_film(self.source, "-o", page, film=link).returncode, 0)
        self.assertEqual(Film(page).blocks["switchsim-graphviz"], b"installed")

        # --page wins over both.
        self.assertEqual(run_film(self.source, "-o", page, "--page", self.page_folder, film=film).returncode, 0)
        self.assertEqual(Film(page).blocks["switchsim-graphviz"], STAND_IN["graphviz.js"].encode())


class EnvironmentTest(Workspace):
    """The command line, a page that cannot be written."""

    def setUp(self):
        super().setUp()
        self.source = self.write("pics.dot", pictures_text(tollgate_steps()[:2]))

    def test_usage(self):
        page = self.folder / "page.html"
        web = self.page_folder
        cases = [
            ("nothing", []),
            ("no page", [self.source, "--page", web]),
            ("no file", ["-o", page, "--page", web]),
            ("-o without its page", [self.source, "--page", web, "-o"]),
            ("--page without its folder", [self.source, "-o", page, "--page"]),
            ("an unknown option", [self.source, "-o", page, "--page", web, "--fast"]),
            ("two files", [self.source, self.source, "-o", page, "--page", web]),
            ("two pages", [self.source, "-o", page, "-o", page, "--page", web]),
            ("two page folders", [self.source, "-o", page, "--page", web, f"--page={web}"]),
            ("an empty page name", [self.source, "-o", "", "--page", web]),
            ("an empty folder name", [self.source, "-o", page, "--page="]),
        ]
        for name, args in cases:
            with self.subTest(name):
                result = run_film(*args)
                self.assert_one_error_line(result, 2, "usage: switchsim-film FILE -o PAGE.html")
                self.assertFalse(page.exists())
        for flag in ("-h", "--help"):
            result = run_film(flag)
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            self.assertTrue(result.stdout.startswith("usage: switchsim-film FILE -o PAGE.html"))
        result = run_film("--version")
        self.assertEqual((result.returncode, result.stdout), (0, "switchsim-film (switchsim) 1.0.0\n"))
        for args in ([self.source, f"-o{page}", f"--page={web}"],
                     [f"--output={page}", "--page", web, "--", self.source]):
            page.unlink(missing_ok=True)
            self.assertEqual(run_film(*args).returncode, 0)
            self.assertTrue(page.exists())

    def test_page_to_standard_output(self):
        """-o - writes the page to standard output, and makes no file named "-"."""
        page = self.folder / "page.html"
        self.assertEqual(self.film(self.source, page).returncode, 0)
        for args in (["-o", "-"], ["-o-"], ["--output=-"]):
            with self.subTest(args[0]):
                done = subprocess.run([str(FILM), self.source, *args, "--page", self.page_folder],
                                      capture_output=True, cwd=self.folder, timeout=240)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(done.stdout, page.read_bytes())
                self.assertFalse((self.folder / "-").exists())
        with open("/dev/full", "wb") as full:
            done = subprocess.run([str(FILM), self.source, "-o", "-", "--page", self.page_folder],
                                  stdout=full, stderr=subprocess.PIPE, text=True, timeout=240)
        result = subprocess.CompletedProcess(done.args, done.returncode, "", done.stderr)
        self.assert_one_error_line(result, 1, "write error: No space left on device")

    def test_pictures_from_standard_input(self):
        """FILE "-" is standard input: the same page as from the file, and a broken
        stream said as coming from standard input."""
        page = self.folder / "page.html"
        self.assertEqual(self.film(self.source, page).returncode, 0)
        with open(self.source, "rb") as source:
            done = subprocess.run([str(FILM), "-", "-o", "-", "--page", self.page_folder],
                                  stdin=source, capture_output=True, timeout=240)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(done.stdout, page.read_bytes())
        done = subprocess.run([str(FILM), "-", "-o", str(self.folder / "other.html"),
                               "--page", self.page_folder], input=b"not pictures\n",
                              capture_output=True, timeout=240)
        self.assertEqual(done.returncode, 2)
        self.assertTrue(done.stderr.startswith(b"switchsim-film: standard input: "), done.stderr)

    def test_page_that_cannot_be_written(self):
        (self.folder / "a-folder").mkdir()
        cases = [
            ("a full device", "/dev/full", "No space left on device"),
            ("a missing folder", self.folder / "missing" / "page.html", "No such file or directory"),
            ("a folder", self.folder / "a-folder", "folder"),
        ]
        for name, page, reason in cases:
            with self.subTest(name):
                result = self.film(self.source, page)
                line = self.assert_one_error_line(result, 1, reason)
                self.assertTrue("write error:" in line or "cannot write" in line, line)
        self.assertEqual(self.listing(), ["a-folder", "pics.dot"])

    def test_page_never_replaces_its_source(self):
        before = self.source.read_bytes()
        for name, target in (("the file", self.source), ("a link to it", self.folder / "link.html")):
            with self.subTest(name):
                if target != self.source:
                    target.symlink_to(self.source)
                result = self.film(self.source, target)
                self.assert_one_error_line(result, 2, "pics.dot")
                self.assertEqual(self.source.read_bytes(), before)

    def test_replaced_page_keeps_its_mode(self):
        page = self.folder / "page.html"
        page.write_text("old")
        page.chmod(0o640)
        self.assertEqual(self.film(self.source, page).returncode, 0)
        self.assertEqual(page.stat().st_mode & 0o777, 0o640)
        self.assertIn("<!DOCTYPE html>", page.read_text())


# The most the tool reads of a pictures file, as --help, the manual and tools/README.md say.
LIMIT = 256 << 20
FIRST_LINE = b"// switchsim pictures: tollgate\n"


def address_space(size):
    """For preexec_fn: the child may map at most `size` bytes; a tool that read on
    and on would end with out of memory, not take the machine's."""
    return lambda: resource.setrlimit(resource.RLIMIT_AS, (size, size))


def endless_pictures(fd):
    """Writes a pictures file into the pipe `fd` that never ends, well formed as far
    as it goes (one step's dialogue line after another), until its reader goes away."""
    line = b"//|" + b"x" * 1020 + b"\n"
    try:
        os.write(fd, FIRST_LINE + b"// step 0: start-up\n")
        while True:
            os.write(fd, line * 1024)
    except BrokenPipeError:
        pass
    finally:
        os.close(fd)


class LimitTest(Workspace):
    """At most 256 MiB read, whatever FILE is; more is refused in one line, status 2."""

    def sparse(self, name, head, size):
        path = self.folder / name
        with open(path, "wb") as f:
            f.write(head)
            f.truncate(size)
        return path

    def test_at_most_the_limit_read(self):
        self.assertIn("256 MiB", run_film("--help").stdout)
        cases = [
            ("/dev/zero, refused by its first bytes", "/dev/zero",
             ["/dev/zero", "not a switchsim pictures file"]),
            ("a file one byte over", self.sparse("over.dot", FIRST_LINE, LIMIT + 1),
             ["over.dot", "larger than 256 MiB"]),
            ("a file of the limit, read whole", self.sparse("at.dot", FIRST_LINE + b"oops\n", LIMIT),
             ["at.dot line 2:", "header of step 0", "'oops'"]),
            ("a pipe that does not end", "-", ["standard input", "larger than 256 MiB"]),
        ]
        page = self.folder / "page.html"
        for name, source, fragments in cases:
            with self.subTest(name):
                reader, writer = os.pipe()
                feeding = threading.Thread(target=endless_pictures, args=(writer,))
                feeding.start()
                with open(reader, "rb") as stdin:
                    result = run_film(source, "-o", page, "--page", self.page_folder, stdin=stdin,
                                      preexec_fn=address_space(1536 << 20))
                feeding.join()
                self.assert_one_error_line(result, 2, *fragments)
                self.assertFalse(page.exists())


class FailureTest(Workspace):
    """Whatever goes wrong ends in one line on standard error and a status that is not
    0, never a traceback; a reader of standard output that goes away ends the tool by
    SIGPIPE, silently, as it ends any filter."""

    def setUp(self):
        super().setUp()
        self.source = self.write("pics.dot", pictures_text(tollgate_steps()[:2]))
        self.page = self.folder / "page.html"

    def run_tool(self, *args, **how):
        done = subprocess.run([str(FILM), *map(str, args)], stderr=subprocess.PIPE, text=True,
                              timeout=240, **{"stdout": subprocess.DEVNULL, **how})
        return subprocess.CompletedProcess(done.args, done.returncode, "", done.stderr)

    def test_failures(self):
        large = self.folder / "large.dot"
        with open(large, "wb") as f:
            f.write(self.source.read_bytes())
            f.truncate(200 << 20)
        folder = ["--page", self.page_folder]
        full = open("/dev/full", "wb")
        self.addCleanup(full.close)
        cases = [
            ("--help to a full disk", ["--help"], {"stdout": full},
             1, "write error: No space left on device"),
            ("--version, standard output closed", ["--version"], {"preexec_fn": lambda: os.close(1)},
             1, "write error: Bad file descriptor"),
            ("-o -, standard output closed", [self.source, "-o", "-", *folder],
             {"preexec_fn": lambda: os.close(1)}, 1, "write error: Bad file descriptor"),
            ("standard input closed", ["-", "-o", self.page, *folder],
             {"preexec_fn": lambda: os.close(0)}, 2, "cannot read standard input"),
            ("out of memory", [large, "-o", self.page, *folder],
             {"preexec_fn": address_space(160 << 20)}, 1, "out of memory"),
        ]
        for name, args, how, status, said in cases:
            with self.subTest(name):
                self.assert_one_error_line(self.run_tool(*args, **how), status, said)
                self.assertFalse(self.page.exists())
        with self.subTest("a reader that goes away"):
            reader, writer = os.pipe()
            os.close(reader)
            with open(writer, "wb") as stdout:
                for args in (["--help"], [self.source, "-o", "-", *folder]):
                    result = self.run_tool(*args, stdout=stdout)
                    self.assertEqual((result.returncode, result.stderr), (-signal.SIGPIPE, ""))

    def test_stopped_while_reading(self):
        """Ctrl-C, SIGTERM and SIGHUP while the tool waits for its input."""
        for signum, status, said in ((signal.SIGINT, 130, "interrupted"),
                                     (signal.SIGTERM, 143, "stopped by SIGTERM"),
                                     (signal.SIGHUP, 129, "stopped by SIGHUP")):
            with self.subTest(signum.name):
                # Run from a script in the background, Ctrl-C would be ignored: not here.
                child = subprocess.Popen(
                    [str(FILM), "-", "-o", str(self.page), "--page", str(self.page_folder)],
                    stdin=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                    preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
                child.stdin.write(FIRST_LINE.decode())
                child.stdin.flush()
                # Once the pipe is empty, the tool is reading, its handlers set.
                while struct.unpack("i", fcntl.ioctl(child.stdin, termios.FIONREAD, b"\0" * 4))[0]:
                    time.sleep(0.01)
                child.send_signal(signum)
                _, err = child.communicate(timeout=240)
                result = subprocess.CompletedProcess(child.args, child.returncode, "", err)
                self.assert_one_error_line(result, status, said)
                self.assertEqual(self.listing(), ["pics.dot"])


class LongSessionTest(Workspace):
    def test_two_thousand_steps(self):
        text = pictures_text(tollgate_steps(extra=2000))
        source = self.write("long.dot", text)
        page = self.folder / "page.html"
        result = self.film(source, page)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(Film(page).pictures, text.encode())


# ------------------------------------------------------------------ the browser
# The film of the real page (web/, as the build gathers it), played in Chromium.
# What is read: #step-list's buttons (data-step, aria-current="step" on the
# shown one), the dialogue pane's blocks (.step-dialogue, the shown one
# .current, the ones after it hidden; typed tokens as kbd.typed, nothing else
# in them), the picture pane's <img> (a blob: URL of Graphviz's SVG), #failure,
# the slider and the counter.

WAIT = """async function waitFor(test, what) {
  const failure = document.getElementById("failure");
  for (let i = 0; i < 1000; i++) {
    const value = test();
    if (value) return value;
    if (!failure.hidden) throw new Error("the page says: " + failure.textContent);
    await new Promise(done => setTimeout(done, 10));
  }
  throw new Error("waited in vain for " + what);
}
"""

# What a user sees once the shown step's picture is drawn.
STATE = "(async () => {" + WAIT + """
  const list = document.getElementById("step-list");
  const shown = await waitFor(() => list.querySelector('[aria-current="step"]'), "a shown step");
  const number = Number(shown.dataset.step);
  const picture = document.getElementById("picture");
  const image = await waitFor(() => {
    const img = picture.querySelector("img");
    return img && !picture.classList.contains("stale") && img.alt.includes("step " + number + ":")
      && img.complete && img.naturalWidth > 0 && img;
  }, "the picture of step " + number);
  const dialogue = document.getElementById("dialogue");
  const blocks = [...dialogue.querySelectorAll(".step-dialogue")];
  const current = dialogue.querySelector(".step-dialogue.current");
  const box = dialogue.getBoundingClientRect(), part = current.getClientRects();
  const last = part[part.length - 1];
  return {
    hash: location.hash, number,
    marked: [...list.querySelectorAll('[aria-current="step"]')].length,
    slider: Number(document.getElementById("slider").value),
    counter: document.getElementById("counter").textContent,
    src: image.src.slice(0, 5), width: image.naturalWidth, drawnWidth: image.getBoundingClientRect().width,
    dialogue: blocks.filter(block => !block.hidden).map(block => block.textContent).join(""),
    current: current.textContent, currentIndex: blocks.indexOf(current),
    typed: [...current.querySelectorAll("kbd.typed")].map(kbd => kbd.textContent),
    inView: last.bottom <= box.bottom + 1 && last.top >= box.top - 1,
    foreign: dialogue.querySelectorAll(".step-dialogue *:not(kbd)").length
      + list.querySelectorAll("*:not(li):not(button):not(span)").length
      + document.getElementById("caption").children.length,
    errors: document.querySelectorAll(".error").length,
    scripts: document.scripts.length, images: document.images.length,
  };
})()"""

EVERY_STEP = "(async () => {" + WAIT + """
  const picture = document.getElementById("picture"), seen = [];
  await waitFor(() => document.querySelector('#step-list [aria-current="step"]'), "a shown step");
  for (const button of document.querySelectorAll("#step-list button[data-step]")) {
    button.click();
    const number = button.dataset.step;
    const image = await waitFor(() => {
      const img = picture.querySelector("img");
      return img && !picture.classList.contains("stale") && img.alt.includes("step " + number + ":")
        && img.complete && img.naturalWidth > 0 && img;
    }, "the picture of step " + number);
    seen.push([location.hash, image.src.slice(0, 5), image.naturalWidth]);
  }
  return seen;
})()"""


def shown(text):
    """The text as the page shows it: control characters as control pictures."""
    return re.sub(r"[\x00-\x08\x0b-\x1f\x7f]",
                  lambda m: chr(0x2421 if m.group() == "\x7f" else 0x2400 + ord(m.group())), text)


def browser_skip_reason():
    if CHROMIUM is None:
        return "chromium is not installed (Debian: apt-get install chromium)"
    if not (PAGE / "index.html").is_file():
        return (f"no page at {PAGE} (build it: cmake --build build/release --target page; "
                "or set SWITCHSIM_PAGE)")
    return None


@unittest.skipIf(browser_skip_reason(), browser_skip_reason())
class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="film-browser-"))
        cls.steps = tollgate_steps(extra=40)
        source = cls.folder / "pics.dot"
        source.write_text(pictures_text(cls.steps), encoding="utf-8")
        cls.page = cls.folder / "page.html"
        result = run_film(source, "-o", cls.page, "--page", PAGE)
        if result.returncode != 0:
            shutil.rmtree(cls.folder, True)
            raise AssertionError(result.stderr)
        cls.url = cls.page.as_uri()
        cls.browser = DevTools(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.folder, True)

    def open(self, fragment="", width=1280, height=800):
        session = self.browser.open(self.url + fragment, width, height)
        self.addCleanup(self.browser.close_tab, session)
        self.addCleanup(self.check_quiet, session)
        return session

    def check_quiet(self, session):
        """No request left the page, no script failed, no dialog opened, the policy
        refused nothing."""
        for event in self.browser.session_events(session):
            method, params = event["method"], event.get("params", {})
            if method == "Network.requestWillBeSent":
                url = params["request"]["url"]
                self.assertTrue(url.startswith(("data:", "blob:"))
                                or url.split("#")[0] in (self.url, "about:blank"), url)
            self.assertNotIn(method, ("Runtime.exceptionThrown", "Page.javascriptDialogOpening"),
                             params)
            if method == "Runtime.consoleAPICalled":
                self.assertNotIn(params["type"], ("error", "assert", "warning"), params)
            if method == "Log.entryAdded":
                self.assertNotIn(params["entry"]["level"], ("error", "warning"), params)

    def state(self, session):
        return self.browser.evaluate(session, STATE)

    def assert_step(self, state, number, fragment=None):
        """Step `number` shown; the address holds `fragment`, by default the step's
        own (a film opened without one, or with one naming no step, keeps it)."""
        name, tokens, dialogue, _ = self.steps[number]
        fragment = f"#step-{number}" if fragment is None else fragment
        self.assertEqual((state["hash"], state["number"], state["marked"], state["slider"]),
                         (fragment, number, 1, number))
        self.assertEqual(state["counter"], f"step {number} of {len(self.steps) - 1}")
        self.assertEqual(state["src"], "blob:")
        self.assertGreater(state["width"], 0)
        self.assertGreater(state["drawnWidth"], 0)
        self.assertEqual(state["dialogue"], shown("".join(step[2] for step in self.steps[:number + 1])))
        self.assertEqual((state["currentIndex"], state["current"]), (number, shown(dialogue)))
        self.assertEqual(state["typed"], [shown(token) for token in tokens])
        self.assertTrue(state["inView"])
        self.assertEqual((state["foreign"], state["errors"]), (0, 0))
        # Nothing the users typed became an element: the page's scripts, Graphviz's, one image.
        self.assertEqual(state["images"], 1)

    def test_first_step_at_once_then_the_keys(self):
        session = self.open()
        self.assert_step(self.state(session), 0, "")
        for key, code, number in (("ArrowRight", 39, 1), ("ArrowRight", 39, 2), ("ArrowLeft", 37, 1),
                                  ("End", 35, len(self.steps) - 1),
                                  ("ArrowRight", 39, len(self.steps) - 1),  # nothing after the last
                                  ("Home", 36, 0), ("ArrowLeft", 37, 0)):
            with self.subTest(key=key, number=number):
                self.browser.press(session, key, code)
                self.assert_step(self.state(session), number)

    def test_links_and_the_fragment(self):
        for number in (len(HOSTILE), 30, len(self.steps) - 1):
            with self.subTest(opened=number):
                self.assert_step(self.state(self.open(f"#step-{number}")), number)
        for fragment in ("#step-99999", "#step--1", "#step-", "#nonsense", "#step-1x"):
            with self.subTest(opened=fragment):
                self.assert_step(self.state(self.open(fragment)), 0, fragment)
        session = self.open()
        for fragment, number in (("#step-7", 7), ("#step-3", 3), ("#garbage", 0)):
            with self.subTest(edited=fragment):
                self.browser.evaluate(session, f'location.hash = "{fragment}"')
                self.browser.evaluate(session, "new Promise(done => setTimeout(done, 50))")
                self.assert_step(self.state(session), number, fragment)
        with self.subTest("a step in the list"):
            self.browser.evaluate(session, 'document.querySelector("#step-list [data-step=\\"12\\"]").click()')
            self.assert_step(self.state(session), 12)

    def test_every_step_drawn(self):
        session = self.open("#step-0")
        seen = self.browser.evaluate(session, EVERY_STEP)
        self.assertEqual([(hash_, src) for hash_, src, _ in seen],
                         [(f"#step-{number}", "blob:") for number in range(len(self.steps))])
        self.assertTrue(all(width > 0 for _, _, width in seen))
        self.assert_step(self.state(session), len(self.steps) - 1)

    def test_a_graph_graphviz_rejects_is_said_at_its_step(self):
        steps = [("start-up", [], "ciao\n", ["a -> b;"]), ("choice 1", ["1"], "1\n", ["a -> ;"]),
                 ("end", ["0"], "0\n", ["c -> d;"])]
        source = self.folder / "rejected.dot"
        source.write_text(pictures_text(steps), encoding="utf-8")
        result = run_film(source, "-o", self.folder / "rejected.html", "--page", PAGE)
        self.assertEqual(result.returncode, 0, result.stderr)
        session = self.browser.open((self.folder / "rejected.html").as_uri() + "#step-1")
        self.addCleanup(self.browser.close_tab, session)
        said = self.browser.evaluate(session, "(async () => {" + WAIT + """
          const picture = document.getElementById("picture");
          const note = await waitFor(() => picture.querySelector(".error"), "the step's error");
          return [note.textContent, picture.querySelectorAll("img").length];
        })()""")
        self.assertIn("step 1", said[0])
        self.assertIn("syntax error", said[0])
        self.assertEqual(said[1], 0)
        # The steps around it are drawn.
        for key, code, number in (("ArrowRight", 39, 2), ("Home", 36, 0)):
            self.browser.press(session, key, code)
            state = self.state(session)
            self.assertEqual((state["number"], state["src"], state["errors"]), (number, "blob:", 0))

    def test_screenshots(self):
        keep = os.environ.get("SWITCHSIM_FILM_SCREENSHOTS")
        for width, height in ((1400, 900), (1024, 768)):
            with self.subTest(f"{width}x{height}"):
                session = self.open(f"#step-{len(HOSTILE) + 20}", width, height)
                self.assert_step(self.state(session), len(HOSTILE) + 20)
                shot = base64.b64decode(self.browser.send("Page.captureScreenshot", {"format": "png"},
                                                          session=session)["data"])
                self.assertTrue(shot.startswith(b"\x89PNG\r\n\x1a\n"))
                if keep:
                    (Path(keep) / f"switchsim-film-{width}x{height}.png").write_bytes(shot)


if __name__ == "__main__":
    reason = browser_skip_reason()
    if reason:
        sys.stderr.write(f"tools_film_test: the browser part is skipped: {reason}\n")
    unittest.main(verbosity=2)
