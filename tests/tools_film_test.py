#!/usr/bin/env python3
"""Tests of tools/switchsim-film: pictures files in, one HTML page out.

The first classes run the tool on small pictures files made here and read the
page it writes; the last drives a headless Chromium over the DevTools
protocol and looks at the page as a user would. Run as a script.
"""

import base64
import fcntl
import gzip
import hashlib
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from xml.etree import ElementTree
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "web"))
from devtools import CHROMIUM, DevTools  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
FILM = ROOT / "tools" / "switchsim-film"

# Words a user may type: anything but white space. None of them may reach the
# page as markup.
HOSTILE = [
    "<script>alert(1)</script>", "-->", "</script>", "&amp;", "</pre>", "]]>",
    "<img/src=x/onerror=alert(2)>", "<svg/onload=alert(3)>", "\u2401", "a\u2028b\u2029c",
    "x\x1cy\x1dz\x1e\x85", '{}|<>"\\',
]


def dialogue_lines(text):
    """The dialogue lines of a step whose dialogue is `text`, as the writer puts them."""
    *whole, last = text.split("\n")
    return ["//|" + line for line in whole] + (["//+" + last] if last else [])


def graph_lines(number, body):
    return [f'digraph "step {number}" {{'] + ["  " + line for line in body] + ["}"]


def record(text):
    """`text` as a field of a DOT record label, inside a quoted string."""
    return re.sub(r'([{}|<>"\\ ])', r"\\\1", text)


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
        quoted = re.sub(r'(["\\])', r"\\\1", transit[-1][0])
        body.append(f'last [shape=box, label="ultima targa: {quoted}"];')
    return body


MENU = ("\n1\tinserimento veicolo\n2\tuscita veicolo\n0\tfine\n"
        " Inserire scelta:")


def tollgate_steps(extra=0):
    """(label, dialogue, graph body) of a small tollgate session whose users typed
    the hostile words, `extra` ordinary steps after them, and its end."""
    steps = [("start-up", "\nTabella per la gestione di 5 barriere di pedaggio" + MENU,
              booths_graph([[], [], []], []))]
    queue = []
    for word in HOSTILE:
        queue.append(word)
        steps.append(("choice 1", f"1\ninserisci numero coda da 0 a 2:0\ninserire targa:{word}"
                      + MENU, booths_graph([queue[-3:], [], []], [(word, 12)])))
    for number in range(extra):
        plate = f"AB{number:03d}CD"
        steps.append((f"choice {1 + number % 2}",
                      f"{1 + number % 2}\ninserire targa:{plate}\n" + "riga\n" * (number % 7) + MENU,
                      booths_graph([[plate], [f"ZZ{number}"], []], [(plate, number)])))
    steps.append(("end", "0\nEND COMPUTATION\n", ["fine;"]))
    return steps


def pictures_lines(steps, program="tollgate"):
    lines = [f"// switchsim pictures: {program}"]
    for number, (label, dialogue, body) in enumerate(steps):
        lines.append(f"// step {number}: {label}")
        lines += dialogue_lines(dialogue)
        lines += graph_lines(number, body)
    return lines


def pictures_text(steps, program="tollgate"):
    return "\n".join(pictures_lines(steps, program)) + "\n"


def run_film(*args, env=None):
    return subprocess.run([str(FILM), *map(str, args)], capture_output=True, text=True,
                          env=env, check=False, timeout=240)


def page_data(page):
    """The JSON the page carries, and its pictures unpacked."""
    found = re.search(r'<script type="application/json" id="film-data">(.*?)</script>', page, re.S)
    data = json.loads(found.group(1))
    everything = gzip.decompress(base64.b64decode(data["pictures"]))
    pictures, start = [], 0
    for size in data["sizes"]:
        pictures.append(everything[start:start + size])
        start += size
    return found.group(1), data, pictures, start == len(everything)


def svg_title(picture):
    found = re.search(rb'<g id="[^"]*" class="graph"[^>]*>\s*<title>(.*?)</title>', picture)
    return found.group(1).decode() if found else None


class Workspace(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="film-test-"))
        self.addCleanup(shutil.rmtree, self.folder, True)

    def write(self, name, content):
        path = self.folder / name
        if isinstance(content, str):
            content = content.encode("utf-8")
        path.write_bytes(content)
        return path

    def assert_one_error_line(self, result, status, *fragments):
        self.assertEqual(result.returncode, status, result.stderr)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertTrue(lines[0].startswith("switchsim-film: "), lines[0])
        for fragment in fragments:
            self.assertIn(fragment, lines[0])
        return lines[0]


class GoodSessionTest(Workspace):
    """A session whose users typed every hostile word: the page, its data, its safety."""

    def setUp(self):
        super().setUp()
        self.steps = tollgate_steps()
        source = self.write("pics.dot", pictures_text(self.steps))
        self.result = run_film(source, "-o", self.folder / "page.html")
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertEqual(self.result.stderr, "")
        self.page = (self.folder / "page.html").read_text(encoding="utf-8")
        self.blob, self.data, self.pictures, self.whole = page_data(self.page)

    def test_one_picture_per_step_in_order(self):
        self.assertTrue(self.whole)
        self.assertEqual(len(self.pictures), len(self.steps))
        for number, picture in enumerate(self.pictures):
            self.assertTrue(picture.startswith(b"<?xml "), number)
            self.assertTrue(picture.rstrip().endswith(b"</svg>"), number)
            self.assertEqual(svg_title(picture), f"step {number}")
            # Well-formed XML, or no browser shows it: dot copies control
            # characters from a label into its text as they are.
            ElementTree.fromstring(picture)
        self.assertIn("x\u241cy\u241dz\u241e\x85".encode(), self.pictures[len(HOSTILE) - 1])

        # The record field holding { } | < > " \ came through dot as text.
        last_word = self.pictures[len(HOSTILE)]
        self.assertIn(b">{}|&lt;&gt;&quot;\\</text>", last_word)

    def test_dialogue_and_labels_are_the_exact_data(self):
        self.assertEqual(self.data["program"], "tollgate")
        self.assertEqual(self.data["source"], "pics.dot")
        self.assertEqual([step["label"] for step in self.data["steps"]],
                         [label for label, _, _ in self.steps])
        self.assertEqual([step["text"] for step in self.data["steps"]],
                         [dialogue for _, dialogue, _ in self.steps])
        self.assertIn("\t", self.data["steps"][0]["text"])

    def test_hostile_words_only_as_escaped_data(self):
        for char in "<>&\u2028\u2029":
            self.assertNotIn(char, self.blob)
        outside = self.page.replace(self.blob, "")
        for markup in ("<script>alert", "<img/src", "<svg/onload", "-->", "]]>", "&amp;"):
            self.assertNotIn(markup, self.page)
        self.assertNotIn("alert(", outside)
        self.assertIn("\\u003cscript\\u003ealert(1)\\u003c/script\\u003e", self.blob)
        self.assertEqual(len(re.findall(r"<script", self.page, re.I)), 2)
        self.assertEqual(len(re.findall(r"</script", self.page, re.I)), 2)

    def test_policy_allows_only_the_page_script_and_data_images(self):
        policy = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">',
                           self.page).group(1)
        self.assertIn("default-src 'none'", policy)
        self.assertIn("img-src data:", policy)
        script = re.search(r"<script>(.*?)</script>", self.page, re.S).group(1)
        digest = base64.b64encode(hashlib.sha256(script.encode()).digest()).decode()
        self.assertIn(f"script-src 'sha256-{digest}'", policy)
        # Nothing in the script turns text into markup.
        self.assertNotIn("innerHTML", script)
        self.assertNotIn("insertAdjacentHTML", script)
        self.assertNotIn("document.write", script)
        # No reference leaves the page: every src and href is data: or a fragment.
        for reference in re.findall(r'\b(?:src|href)\s*=\s*"([^"]*)"', self.page):
            self.assertTrue(reference.startswith(("data:", "#")), reference)
        self.assertIsNone(re.search(r"https?:|//[a-z]", self.page.replace(self.blob, "")))


class AcceptedVariantsTest(Workspace):
    """Files that differ in form but not in content give the same data."""

    def test_variants(self):
        steps = tollgate_steps()[:3] + tollgate_steps()[-1:]
        lines = pictures_lines(steps)
        expected = [dialogue for _, dialogue, _ in steps]
        variants = {
            "plain": "\n".join(lines) + "\n",
            "no final line feed": "\n".join(lines),
            "CR LF line ends": "\r\n".join(lines) + "\r\n",
            "byte order mark": "\ufeff" + "\n".join(lines) + "\n",
            "no end step (stopped between steps)": "\n".join(lines[:lines.index("// step 3: end")]) + "\n",
        }
        for name, text in variants.items():
            with self.subTest(name):
                page = self.folder / "page.html"
                result = run_film(self.write("pics.dot", text), "-o", page)
                self.assertEqual(result.returncode, 0, result.stderr)
                _, data, pictures, _ = page_data(page.read_text(encoding="utf-8"))
                count = 3 if name.startswith("no end") else 4
                self.assertEqual([step["text"] for step in data["steps"]], expected[:count])
                self.assertEqual(len(pictures), count)

    def test_empty_and_blank_dialogue_lines(self):
        steps = [("start-up", "", ["a;"]), ("choice 1", "\n\n  \t x\n", ["b;"]),
                 ("end", "  ", ["c;"])]
        page = self.folder / "page.html"
        result = run_film(self.write("pics.dot", pictures_text(steps)), "-o", page)
        self.assertEqual(result.returncode, 0, result.stderr)
        _, data, _, _ = page_data(page.read_text(encoding="utf-8"))
        self.assertEqual([step["text"] for step in data["steps"]], ["", "\n\n  \t x\n", "  "])


class BrokenFileTest(Workspace):
    """A file that is cut, foreign or broken: one line naming where, status 2, and
    the page at -o neither made nor touched."""

    def cases(self):
        lines = pictures_lines(tollgate_steps()[:4])  # steps 0 to 3, no end
        at = {line: number for number, line in enumerate(lines, start=1)}
        graph1, step2 = at['digraph "step 1" {'], at["// step 2: choice 1"]
        plus0 = next(n for n, line in enumerate(lines, start=1) if line.startswith("//+"))
        dialogue2 = step2 + 1
        cut = lambda count: lines[:count]  # noqa: E731
        swap = lambda number, line: lines[:number - 1] + [line] + lines[number:]  # noqa: E731
        return [
            ("cut in a graph", cut(graph1 + 2), [f"line {graph1 + 2}:", "step 1 ends before its graph closes"]),
            ("cut in a header", cut(step2 - 1) + ["// ste"], [f"line {step2}:", "step 2"]),
            ("cut in a graph's first line", cut(step2) + ['digraph "st'], [f"line {step2 + 1}:", "step 2"]),
            ("cut after a header", cut(step2), [f"line {step2}:", "step 2 has no graph"]),
            ("cut in the dialogue", cut(dialogue2), [f"line {dialogue2}:", "step 2 has no graph"]),
            ("cut, then the next step", cut(graph1 + 2) + lines[step2 - 1:],
             [f"line {graph1 + 3}:", "step 1 ends before its graph closes"]),
            ("steps out of order", swap(step2, "// step 3: choice 1"), [f"line {step2}:", "step 3", "step 2"]),
            ("step repeated", swap(step2, "// step 1: choice 1"), [f"line {step2}:", "step 1", "step 2"]),
            ("a step with no graph", lines[:graph1 - 1] + lines[step2 - 1:],
             [f"line {graph1}:", "step 1 has no graph"]),
            ("dialogue after //+", lines[:plus0] + ["//|more"] + lines[plus0:],
             [f"line {plus0 + 1}:", "step 0", "'//+'"]),
            ("dialogue between steps", lines[:step2 - 1] + ["//|stray"] + lines[step2 - 1:],
             [f"line {step2}:", "header of step 2"]),
            ("dialogue before the first step", lines[:1] + ["//|hello"] + lines[1:],
             ["line 2:", "header of step 0"]),
            ("no steps at all", lines[:1], ["no steps"]),
        ]

    def test_cut_and_broken_files(self):
        page = self.folder / "page.html"
        for name, lines, fragments in self.cases():
            source = self.write("pics.dot", "\n".join(lines) + "\n")
            with self.subTest(name, existing_page=False):
                result = run_film(source, "-o", page)
                self.assert_one_error_line(result, 2, "pics.dot", *fragments)
                self.assertEqual(sorted(os.listdir(self.folder)), ["pics.dot"])
            with self.subTest(name, existing_page=True):
                page.write_text("a good page from before")
                result = run_film(source, "-o", page)
                self.assert_one_error_line(result, 2, *fragments)
                self.assertEqual(page.read_text(), "a good page from before")
                self.assertEqual(sorted(os.listdir(self.folder)), ["page.html", "pics.dot"])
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
                result = run_film(self.write("other.txt", content), "-o", self.folder / "page.html")
                self.assert_one_error_line(result, 2, "other.txt", "not a switchsim pictures file")
                self.assertFalse((self.folder / "page.html").exists())

    def test_graphs_that_dot_rejects_name_their_step(self):
        steps = tollgate_steps()[:4]
        lines = pictures_lines(steps)

        def inside(step, extra):
            """The file with `extra` as the first body line of `step`'s graph, and its line."""
            number = lines.index(f'digraph "step {step}" {{') + 1
            return lines[:number] + ["  " + extra] + lines[number:], number + 1, number

        cases = [
            # A syntax error: dot names the line, which maps back into the file.
            ("syntax error", inside(2, "a -> ;"), lambda line, opening: [f"line {line}:", "step 2", "syntax error"]),
            # A bad record label: dot names no line; the step is found by halving.
            ("bad record label", inside(1, 'bad [shape=record, label="{a|"];'),
             lambda line, opening: [f"line {opening}:", "step 1", "bad label format"]),
            # Two graphs in one step's lines: one picture too many.
            ("two graphs in one step", inside(3, "} digraph extra {"),
             lambda line, opening: [f"line {opening}:", "step 3"]),
        ]
        page = self.folder / "page.html"
        for name, (broken, line, opening), fragments in cases:
            with self.subTest(name):
                page.write_text("a good page from before")
                result = run_film(self.write("pics.dot", "\n".join(broken) + "\n"), "-o", page)
                message = self.assert_one_error_line(result, 2, "pics.dot", *fragments(line, opening))
                self.assertIn("dot rejects the graph of step", message)
                self.assertEqual(page.read_text(), "a good page from before")
                self.assertEqual(sorted(os.listdir(self.folder)), ["page.html", "pics.dot"])

    def test_missing_and_unreadable_files(self):
        result = run_film(self.folder / "none.dot", "-o", self.folder / "page.html")
        self.assert_one_error_line(result, 2, "none.dot", "No such file")
        result = run_film(self.folder, "-o", self.folder / "page.html")
        self.assert_one_error_line(result, 2, "cannot read")
        self.assertEqual(os.listdir(self.folder), [])

    def test_control_characters_reach_the_terminal_escaped(self):
        broken = pictures_lines(tollgate_steps()[:1]) + ["// step 1: x", "\x1b[31mred"]
        result = run_film(self.write("pics.dot", "\n".join(broken)), "-o", self.folder / "p.html")
        line = self.assert_one_error_line(result, 2, "step 1", "\\x1b[31mred")
        self.assertNotIn("\x1b", line)


class EnvironmentTest(Workspace):
    """The command line, a missing Graphviz, a page that cannot be written."""

    def setUp(self):
        super().setUp()
        self.source = self.write("pics.dot", pictures_text(tollgate_steps()[:2]))

    def test_usage(self):
        page = self.folder / "page.html"
        cases = [
            ("nothing", []),
            ("no page", [self.source]),
            ("no file", ["-o", page]),
            ("-o without its page", [self.source, "-o"]),
            ("an unknown option", [self.source, "-o", page, "--fast"]),
            ("two files", [self.source, self.source, "-o", page]),
            ("two pages", [self.source, "-o", page, "-o", page]),
            ("an empty page name", [self.source, "-o", ""]),
        ]
        for name, args in cases:
            with self.subTest(name):
                result = run_film(*args)
                self.assert_one_error_line(result, 2, "usage: switchsim-film FILE -o PAGE.html")
                self.assertFalse(page.exists())
        for flag in ("-h", "--help"):
            result = run_film(flag)
            self.assertEqual(result.returncode, 0)
            self.assertTrue(result.stdout.startswith("usage: switchsim-film FILE -o PAGE.html\n"))
        for args in ([self.source, f"-o{page}"], [f"--output={page}", "--", self.source]):
            page.unlink(missing_ok=True)
            self.assertEqual(run_film(*args).returncode, 0)
            self.assertTrue(page.exists())

    def test_no_dot_on_path(self):
        bare = self.folder / "bin"
        bare.mkdir()
        (bare / "python3").symlink_to(sys.executable)
        result = run_film(self.source, "-o", self.folder / "page.html", env={"PATH": str(bare)})
        self.assert_one_error_line(result, 2, "Graphviz 'dot' is not installed")
        self.assertFalse((self.folder / "page.html").exists())

    def test_page_that_cannot_be_written(self):
        (self.folder / "a-folder").mkdir()
        cases = [
            ("a full device", "/dev/full", "No space left on device"),
            ("a missing folder", self.folder / "missing" / "page.html", "No such file or directory"),
            ("a folder", self.folder / "a-folder", "folder"),
        ]
        for name, page, reason in cases:
            with self.subTest(name):
                result = run_film(self.source, "-o", page)
                line = self.assert_one_error_line(result, 1, reason)
                self.assertTrue("write error:" in line or "cannot write" in line, line)
        self.assertEqual(sorted(os.listdir(self.folder)), ["a-folder", "pics.dot"])

    def test_page_never_replaces_its_source(self):
        before = self.source.read_bytes()
        result = run_film(self.source, "-o", self.source)
        self.assert_one_error_line(result, 2, "pics.dot")
        self.assertEqual(self.source.read_bytes(), before)

    def test_replaced_page_keeps_its_mode(self):
        page = self.folder / "page.html"
        page.write_text("old")
        page.chmod(0o640)
        self.assertEqual(run_film(self.source, "-o", page).returncode, 0)
        self.assertEqual(page.stat().st_mode & 0o777, 0o640)
        self.assertIn("<!DOCTYPE html>", page.read_text())


class LongSessionTest(Workspace):
    def test_two_thousand_steps(self):
        steps = tollgate_steps(extra=2000)
        source = self.write("long.dot", pictures_text(steps))
        page = self.folder / "page.html"
        started = time.monotonic()
        result = run_film(source, "-o", page)
        took = time.monotonic() - started
        self.assertEqual(result.returncode, 0, result.stderr)
        _, data, pictures, whole = page_data(page.read_text(encoding="utf-8"))
        self.assertTrue(whole)
        self.assertEqual(len(pictures), len(steps))
        for number in (0, 1, 999, 1500, len(steps) - 2, len(steps) - 1):
            self.assertEqual(svg_title(pictures[number]), f"step {number}")
        self.assertIn(b"AB1234CD", pictures[len(HOSTILE) + 1 + 1234])
        self.assertEqual(data["steps"][-1]["text"], "0\nEND COMPUTATION\n")
        sys.stderr.write(f"\n  {len(steps)} steps: {took:.1f} s, page {page.stat().st_size // 1024} KB ... ")


# ------------------------------------------------------------------ the browser

# The page unpacks its pictures after it loads: wait for the first one.
PICTURES = """const image = document.getElementById("picture-image");
  for (let i = 0; i < 200 && !image.src.startsWith("data:"); i++)
    await new Promise(done => setTimeout(done, 10));
"""

# What a user sees: the step shown, its picture loaded, the dialogue so far.
STATE = """(async () => {
  """ + PICTURES + """
  await image.decode();
  const box = document.getElementById("dialogue"), part = box.querySelector(".current");
  const list = document.getElementById("steps"), item = list.querySelector(".current");
  const inside = (outer, inner) => {
    const o = outer.getBoundingClientRect(), r = inner.getBoundingClientRect();
    return r.top >= o.top - 1 && r.bottom <= o.bottom + 1;
  };
  return {
    hash: location.hash,
    slider: Number(document.getElementById("slider").value),
    marked: [...list.querySelectorAll(".current")].map(li => li.querySelector(".n").textContent),
    caption: document.getElementById("caption").textContent,
    src: image.src.slice(0, 26), width: image.naturalWidth, height: image.naturalHeight,
    shown: image.getBoundingClientRect().width,
    dialogue: [...box.children].filter(span => !span.hidden).map(span => span.textContent).join(""),
    current: part.textContent, partShown: inside(box, part), itemShown: inside(list, item),
    foreign: box.querySelectorAll("*:not(span)").length + box.querySelectorAll("span *").length,
    scripts: document.scripts.length, images: document.images.length,
  };
})()"""

EVERY_STEP = """(async () => {
  """ + PICTURES + """
  const seen = [];
  for (const link of document.querySelectorAll("#steps a")) {
    link.click();
    await image.decode();
    seen.push([location.hash, image.src.slice(0, 26), image.naturalWidth,
               Number(document.getElementById("slider").value)]);
  }
  return seen;
})()"""


def shown(text):
    """The text as the page shows it: control characters as control pictures."""
    return re.sub(r"[\x00-\x08\x0b-\x1f\x7f]",
                  lambda m: chr(0x2421 if m.group() == "\x7f" else 0x2400 + ord(m.group())), text)


@unittest.skipIf(CHROMIUM is None, "chromium is not installed (Debian: apt-get install chromium)")
class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="film-browser-"))
        cls.steps = tollgate_steps(extra=40)
        source = cls.folder / "pics.dot"
        source.write_text(pictures_text(cls.steps), encoding="utf-8")
        cls.page = cls.folder / "page.html"
        result = run_film(source, "-o", cls.page)
        if result.returncode != 0:
            shutil.rmtree(cls.folder, True)
            raise AssertionError(result.stderr)
        cls.url = cls.page.as_uri()
        cls.browser = DevTools(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.folder, True)

    def open(self, fragment=""):
        session = self.browser.open(self.url + fragment)
        self.addCleanup(self.browser.close_tab, session)
        self.addCleanup(self.check_quiet, session)
        return session

    def check_quiet(self, session):
        """No request left the page, no script failed, no dialog opened."""
        for event in self.browser.session_events(session):
            method, params = event["method"], event.get("params", {})
            if method == "Network.requestWillBeSent":
                url = params["request"]["url"]
                self.assertTrue(url.startswith("data:") or url.split("#")[0] in (self.url, "about:blank"),
                                url)
            self.assertNotIn(method, ("Runtime.exceptionThrown", "Page.javascriptDialogOpening"),
                             params)
            if method == "Runtime.consoleAPICalled":
                self.assertNotIn(params["type"], ("error", "assert", "warning"), params)
            if method == "Log.entryAdded":
                self.assertNotIn(params["entry"]["level"], ("error", "warning"), params)
        requests = [event for event in self.browser.session_events(session)
                    if event["method"] == "Network.requestWillBeSent"]
        self.assertTrue(any(event["params"]["request"]["url"] == self.url for event in requests))

    def expected_dialogue(self, number):
        return shown("".join(dialogue for _, dialogue, _ in self.steps[:number + 1]))

    def assert_step(self, state, number):
        self.assertEqual(state["hash"], f"#step-{number}")
        self.assertEqual(state["slider"], number)
        self.assertEqual(state["marked"], [str(number)])
        self.assertEqual(state["caption"], f"step {number}: {self.steps[number][0]}")
        self.assertEqual(state["src"], "data:image/svg+xml;base64,")
        self.assertGreater(state["width"], 0)
        self.assertGreater(state["shown"], 0)
        self.assertEqual(state["dialogue"], self.expected_dialogue(number))
        self.assertEqual(state["current"], shown(self.steps[number][1]))
        self.assertTrue(state["itemShown"])
        self.assertEqual(state["foreign"], 0)
        self.assertEqual((state["scripts"], state["images"]), (2, 1))

    def test_first_step_then_the_arrow_keys(self):
        session = self.open()
        state = self.browser.evaluate(session, STATE)
        self.assert_step(state, 0)
        self.browser.press(session, "ArrowRight", 39)
        self.assert_step(self.browser.evaluate(session, STATE), 1)
        self.browser.press(session, "ArrowRight", 39)
        self.browser.press(session, "ArrowLeft", 37)
        self.assert_step(self.browser.evaluate(session, STATE), 1)
        self.browser.press(session, "End", 35)
        last = len(self.steps) - 1
        self.assert_step(self.browser.evaluate(session, STATE), last)
        self.browser.press(session, "ArrowRight", 39)  # nothing after the last step
        self.assert_step(self.browser.evaluate(session, STATE), last)

    def test_a_link_opens_its_step(self):
        for number in (len(HOSTILE), 30, len(self.steps) - 1):
            with self.subTest(number):
                state = self.browser.evaluate(self.open(f"#step-{number}"), STATE)
                self.assert_step(state, number)
                # Far down a long dialogue, the current part is in view.
                self.assertTrue(state["partShown"])
        for fragment in ("#step-99999", "#step--1", "#step-", "#nonsense", "#step-1x",
                         "#step-0000000000001"):
            with self.subTest(fragment):
                self.assert_step(self.browser.evaluate(self.open(fragment), STATE), 0)

    def test_editing_the_fragment_moves_there(self):
        session = self.open()
        for fragment, number in (("#step-7", 7), ("#step-3", 3), ("#garbage", 0)):
            self.browser.evaluate(session, f"location.hash = {json.dumps(fragment)}")
            self.browser.evaluate(session, """new Promise(done => setTimeout(done, 50))""")
            self.assert_step(self.browser.evaluate(session, STATE), number)

    def test_every_step_holds_its_picture(self):
        session = self.open()
        seen = self.browser.evaluate(session, EVERY_STEP)
        self.assertEqual(len(seen), len(self.steps))
        for number, (hash_, src, width, slider) in enumerate(seen):
            self.assertEqual((hash_, src, slider), (f"#step-{number}", "data:image/svg+xml;base64,", number))
            self.assertGreater(width, 0, number)
        self.assert_step(self.browser.evaluate(session, STATE), len(self.steps) - 1)

    def test_buttons_and_slider(self):
        session = self.open("#step-5")
        self.browser.evaluate(session, 'document.getElementById("next").click()')
        self.assert_step(self.browser.evaluate(session, STATE), 6)
        self.browser.evaluate(session, 'document.getElementById("prev").click()')
        self.browser.evaluate(session, 'document.getElementById("prev").click()')
        self.assert_step(self.browser.evaluate(session, STATE), 4)
        self.browser.evaluate(session, """(() => { const s = document.getElementById("slider");
            s.value = "20"; s.dispatchEvent(new Event("input")); })()""")
        self.assert_step(self.browser.evaluate(session, STATE), 20)
        self.assertTrue(self.browser.evaluate(session, 'document.getElementById("next").disabled === false'))
        self.browser.evaluate(session, 'location.hash = "#step-0"')
        self.browser.evaluate(session, """new Promise(done => setTimeout(done, 50))""")
        self.assertTrue(self.browser.evaluate(session, 'document.getElementById("prev").disabled'))

    def test_screenshot(self):
        session = self.open(f"#step-{len(HOSTILE) + 20}")
        self.browser.evaluate(session, STATE)
        shot = base64.b64decode(self.browser.send("Page.captureScreenshot", {"format": "png"},
                                                  session=session)["data"])
        self.assertTrue(shot.startswith(b"\x89PNG\r\n\x1a\n"))
        self.assertGreater(len(shot), 20000)
        keep = os.environ.get("SWITCHSIM_FILM_SCREENSHOTS")
        if keep:
            (Path(keep) / "switchsim-film.png").write_bytes(shot)


if __name__ == "__main__":
    if shutil.which("dot") is None:
        sys.exit("tools_film_test: Graphviz's dot is needed (Debian: apt-get install graphviz)")
    unittest.main(verbosity=2)
