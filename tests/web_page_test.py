#!/usr/bin/env python3
"""Tests of the page (web/): the programs run live from a file on disk, and the same
page playing a film packed as switchsim-film packs it; every case in a headless
Chromium (over the DevTools protocol, tests/web/devtools.py) and in a headless
Firefox ESR (over WebDriver BiDi, tests/web/bidi.py), each where it is installed.

The live runs are compared with the same program run under Node.js by
tests/web/run_program.js, byte for byte. Run as a script; the page folder is
build/wasm/web, or the folder named by SWITCHSIM_WEB_DIR.
"""

import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "web"))
from bidi import FIREFOX, BiDi  # noqa: E402
from devtools import CHROMIUM, DevTools  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
PAGE = Path(os.environ.get("SWITCHSIM_WEB_DIR", ROOT / "build" / "wasm" / "web")).resolve()
RUNNER = ROOT / "tests" / "web" / "run_program.js"
NODE = shutil.which("node")

# Words a user may type: anything but white space. None may reach the page as markup.
HOSTILE = ["<b>x</b>", "</pre>", "&amp;", "<img/src=x/onerror=alert(1)>", '"\'\\', "Perù"]

# The dialogue as the page shows it, without its own notes: its text and the typed tokens.
TRANSCRIPT = """(() => {
  const out = [];
  const walk = (node) => {
    for (const child of node.childNodes) {
      if (child.nodeType === Node.TEXT_NODE) out.push(child.data);
      else if (child.matches("kbd.typed")) out.push(child.textContent);
      else if (child.matches("span.step-dialogue")) walk(child);
    }
  };
  walk(document.getElementById("dialogue"));
  return out.join("");
})()"""

# Each step's part of the dialogue, as the page splits it, without the page's notes.
BLOCKS = """Array.from(document.querySelectorAll("#dialogue span.step-dialogue"), (block) =>
  Array.from(block.childNodes).filter((n) => !(n.matches && n.matches("span.error, span.ended")))
       .map((n) => n.textContent).join(""))"""

TYPED = 'Array.from(document.querySelectorAll("#dialogue kbd.typed:not([hidden] *)"), (k) => k.textContent)'

# Elements the page's scripts make in the dialogue; anything else came from the text.
FOREIGN = ('Array.from(document.querySelectorAll("#dialogue *"))'
           '.filter((e) => !e.matches("kbd.typed, span.step-dialogue, span.error, span.ended, button.earlier")).length')

STATE = """(() => ({
  status: document.getElementById("status").textContent,
  open: !document.getElementById("input-line").disabled,
  steps: Number((document.querySelector("#step-list li") || {getAttribute: () => 0}).getAttribute("aria-setsize")),
  counter: document.getElementById("counter").textContent,
  failure: document.getElementById("failure").hidden ? "" : document.getElementById("failure").textContent,
  picture: (() => { const img = document.querySelector("#picture img");
                    return img && img.complete ? img.naturalWidth : 0; })(),
}))()"""


# The rows of the step list in its view: their steps, the numbers they show, the step marked
# as shown, and how many rows the list has made.
LIST_IN_VIEW = """(() => {
  const list = document.getElementById("step-list");
  const box = list.getBoundingClientRect();
  const seen = Array.from(list.querySelectorAll("button")).filter((button) => {
    const row = button.getBoundingClientRect();
    return row.bottom > box.top + 2 && row.top < box.bottom - 2;
  });
  return {steps: seen.map((button) => Number(button.dataset.step)),
          numbers: seen.map((button) => Number(button.querySelector(".step-number").textContent)),
          marked: Number(list.querySelector("[aria-current]")?.dataset.step), made: list.children.length};
})()"""

# A picture opened as a document of its own: what a script in it set, its texts, and its
# elements that could reach outside it.
ALONE = """(() => ({
  ran: window.ran || null,
  texts: Array.from(document.querySelectorAll("text"), (text) => text.textContent),
  reaching: Array.from(document.querySelectorAll("*")).filter((e) => e.namespaceURI !== "http://www.w3.org/2000/svg"
    || Array.from(e.attributes).some((a) => /^on|href$/i.test(a.localName))).map((e) => e.localName),
}))()"""

# The address of the picture of step N once drawn, or the note said in its place.
DRAWN = """(async (number) => {
  for (;;) {
    const img = document.querySelector("#picture img");
    if (img && img.alt.includes(`step ${number}:`) && img.complete && img.naturalWidth > 0
        && !document.querySelector("#picture.stale")) return img.src;
    const note = document.querySelector("#picture .picture-note.error");
    if (note && note.textContent.includes(`tep ${number}`)) return note.textContent;
    await new Promise((done) => setTimeout(done, 20));
  }
})(%d)"""

# The live page's picture pane, made anew in a page, drawing one step: its address once drawn.
LIVE_PICTURE = """(async (dot) => {
  const make = (tag) => document.body.appendChild(document.createElement(tag));
  const parts = {pane: make("div"), caption: make("p"), level: make("output")};
  for (const name of ["zoomIn", "zoomOut", "fit", "actual", "present"]) parts[name] = make("button");
  new Switchsim.PicturePane(parts).show({number: 0, name: "drawn live", dot});
  for (;;) {
    const img = parts.pane.querySelector("img");
    if (img && img.complete && img.naturalWidth > 0) return img.src;
    const note = parts.pane.querySelector(".error");
    if (note) return note.textContent;
    await new Promise((done) => setTimeout(done, 20));
  }
})(%s)"""

def run_alone(program, text):
    """The program run under Node.js as the page runs it: (dialogue, pictures, status)."""
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "input"
        source.write_bytes(text.encode())
        prefix = Path(folder) / "run"
        status = subprocess.run(
            [NODE, str(RUNNER), str(PAGE / "programs" / f"{program}.js"), str(source), str(prefix),
             "--echo", "--utf8", "--pictures", "/pictures.dot"],
            capture_output=True, text=True, check=True, timeout=120).stdout.strip()
        return (prefix.with_suffix(".out").read_bytes().decode(),
                prefix.with_suffix(".pictures").read_bytes().decode(), int(status))


def step_dialogues(pictures):
    """Each step's dialogue in a pictures file's text."""
    steps = []
    for line in pictures.split("\n"):
        if line.startswith("// step "):
            steps.append("")
        elif line.startswith("//|"):
            steps[-1] += line[3:] + "\n"
        elif line.startswith("//+"):
            steps[-1] += line[3:]
    return steps


def pack_film(page, pictures):
    """The page with `pictures` (bytes) packed in, as switchsim-film makes a film: the
    page's styles and scripts inline, Graphviz and the session gzipped, the policy hashed."""
    html = (page / "index.html").read_text()
    styles, scripts = [], []

    def style(found):
        styles.append((page / found.group(1)).read_text())
        return f"<style>{styles[-1]}</style>"

    def script(found):
        scripts.append((page / found.group(1)).read_text())
        return f"<script>{scripts[-1]}</script>"

    html = re.sub(r'<link rel="stylesheet" href="([^"]+)">', style, html)
    html = re.sub(r'<script src="([^"]+)"></script>', script, html)

    def packed(name, data):
        text = base64.b64encode(gzip.compress(data)).decode()
        return (f'<script type="application/octet-stream" id="{name}" '
                f'data-encoding="gzip+base64">{text}</script>\n')

    html = html.replace("</body>", packed("switchsim-graphviz", (page / "graphviz.js").read_bytes())
                        + packed("switchsim-film", pictures) + "</body>")

    def digest(text):
        return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"

    policy = (f"default-src 'none'; script-src {' '.join(map(digest, scripts))} blob: 'wasm-unsafe-eval'; "
              f"style-src {' '.join(map(digest, styles))}; img-src data: blob:; base-uri 'none'; "
              "form-action 'none'")
    html, count = re.subn(r'<meta http-equiv="Content-Security-Policy" content="[^"]*">',
                          f'<meta http-equiv="Content-Security-Policy" content="{policy}">', html)
    assert count == 1, "the page has one policy"
    return html


def pictures_file(steps, program="tollgate"):
    """A pictures file of (name, tokens, dialogue, graph label) steps."""
    lines = [f"// switchsim pictures: {program}"]
    for number, (name, tokens, dialogue, label) in enumerate(steps):
        lines.append(f"// step {number}: {name}")
        if tokens:
            lines.append("//> " + " ".join(tokens))
        *whole, last = dialogue.split("\n")
        lines += ["//|" + line for line in whole] + (["//+" + last] if last else [])
        quoted = label.replace("\\", "\\\\").replace('"', '\\"')
        lines += [f'digraph "step {number}" {{', f'  n [shape=box, label="{quoted}"];', "}"]
    return "\n".join(lines) + "\n"


MENU = "\n MENU:\n\t1- IN\n\t0- EXIT.\n"


def booth_steps(words):
    """A session that typed `words`, one command each, and its end."""
    steps = [("start-up", ["2"], "\nInserire barriera attuale:\n2\nDistanza da barriera 2 a barriera 1\n1\n",
              "start")]
    for word in words:
        steps.append((f"1 IN · {word}", ["1", word],
                      MENU + "1\ninserire targa:" + word + "\n", f"targa {word}"))
    steps.append(("end", ["0"], MENU + "0\nEND COMPUTATION", "fine"))
    return steps


def graphs_file(bodies):
    """A pictures file of one step a graph: `bodies` holds each graph's statements, on one line."""
    lines = ["// switchsim pictures: tollgate"]
    for number, body in enumerate(bodies):
        lines += [f"// step {number}: choice {number}", "//|ciao", f'digraph "step {number}" {{', "  " + body, "}"]
    return "\n".join(lines) + "\n"


def dot_quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def spliced(markup):
    """A font name that puts `markup` into Graphviz's SVG, which copies font names as they
    are: the attribute closed, the markup, a text element opened again, the SVG well-formed."""
    return dot_quoted('x"/>' + markup + '<text x="')


def ortho_graph(nodes, edges):
    """splines=ortho on random edges. On 120 nodes and 360 edges Graphviz works for half a
    minute of a core."""
    seed, lines = 1, ["splines=ortho;"]

    def pick():
        nonlocal seed
        seed = (seed * 1103515245 + 12345) % 2147483648
        return seed * nodes // 2147483648

    for _ in range(edges):
        lines.append(f"n{pick()} -> n{pick()};")
    return " ".join(lines)



@unittest.skipUnless((PAGE / "index.html").exists(), f"no page at {PAGE}")
class PageCases:
    """The cases, for a browser: each class made of them below names its own (Browser)."""

    Browser = None

    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="switchsim-page-"))
        cls.browser = cls.Browser(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def open(self, url, width=1400, height=900, preload=None):
        session = self.browser.open(url, width, height, preload)
        self.addCleanup(self.browser.close_tab, session)
        return session

    def js(self, session, expression):
        return self.browser.evaluate(session, expression)

    def wait(self, session, expression, what, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.js(session, expression)
            if value:
                return value
            time.sleep(0.05)
        self.fail(f"{what}: not within {timeout} s; the page says {self.js(session, STATE)}")

    def state(self, session):
        return self.js(session, STATE)

    def download(self, session, button, name):
        """The bytes of the file that clicking `button` makes the browser save as `name`."""
        folder = self.folder / f"downloads-{self.id().rsplit('.', 1)[-1]}-{button}"
        folder.mkdir()
        self.browser.downloads_to(folder)
        self.js(session, f"document.getElementById({json.dumps(button)}).click()")
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            saved = [path.name for path in folder.iterdir()]
            if saved == [name]:
                return (folder / name).read_bytes()
            time.sleep(0.05)
        self.fail(f"{button}: {name} not saved; the folder holds {saved}")

    def opened_alone(self, url):
        """What the picture at `url` does opened as a document of its own, as "Open image in
        new tab" opens it: what its scripts set, its texts, the elements that could reach
        outside it (not SVG, an on* or href attribute), the requests it made."""
        session = self.open(url)
        time.sleep(0.3)  # for a handler of a load or an error, if one was kept
        found = self.js(session, ALONE)
        found["requests"] = [request for request in self.browser.requests(session) if request != url]
        return found

    def press_soon(self, session, key, code):
        """A key press the page takes within two seconds, as a page whose thread is free does."""
        self.browser.press(session, key, code, timeout=2)
        return self.browser.evaluate(session, "document.getElementById('counter').textContent", timeout=2)

    def assert_nothing_foreign(self, session, folder):
        """No markup from the text, no request outside the page's folder (Firefox reports
        no request of a file: address, Chromium does), and nothing wrong in the console: no
        policy breach, no uncaught exception, no error logged."""
        self.assertEqual(self.js(session, FOREIGN), 0)
        for url in self.browser.requests(session):
            self.assertTrue(url.startswith((folder.as_uri(), "blob:", "data:")), url)
        self.assertEqual(self.browser.problems(session), [])


@unittest.skipUnless(NODE, "Node.js is not installed")
class LiveCases(PageCases):
    def setUp(self):
        if not (PAGE / "programs").is_dir():
            self.skipTest(f"no programs in {PAGE}: the browser build makes them")

    def start(self, program):
        if not (PAGE / "programs" / f"{program}.js").exists():
            self.skipTest(f"{program} is not built for the browser")
        session = self.open((PAGE / "index.html").as_uri() + f"?program={program}")
        self.wait(session, "!document.getElementById('input-line').disabled", f"{program} asks")
        return session

    def type(self, session, line):
        """Sends `line` as a user does, then waits until the program asks again or ends
        (sending puts the page in "running" at once)."""
        self.js(session, f"""(() => {{ const line = document.getElementById("input-line");
            line.value = {json.dumps(line)}; document.getElementById("input-form").requestSubmit(); }})()""")
        self.wait(session, "/waiting|ended|failed/.test(document.getElementById('status').className)",
                  f"an answer to {line!r}")

    def test_sessions_match_the_program_run_alone(self):
        """Typed a line at a time, or many commands in one line: the page's dialogue, typed
        tokens and steps are the program's own, the last step is drawn, and the end is told."""
        cases = [
            ("addrbook", ["1 Rossi Mario via_Roma medico 0612345", "1 Bianchi Luca via_Po fabbro 011223",
                          "5", "3 Rossi Anna", "1 " + " ".join(HOSTILE[:5]) + " x y z w",
                          "1 Perù Niccolò città x y", "1 Q€x Verdi Anna via_Po oste 0123", "4", "0"]),
            ("learnbridge", ["2 0 A B ciao 2 1 B A salve 3", "1", "5", "0"]),
            ("msgsend", ["Roma r0 r1 r2", "Bari b0 b1 b2", "9", "x", "2 1 Bari x ciao", "4", "0"]),
        ]
        for program, lines in cases:
            with self.subTest(program=program):
                session = self.start(program)
                for line in lines:
                    self.type(session, line)
                dialogue, pictures, status = run_alone(program, "".join(line + "\n" for line in lines))
                self.assertEqual(self.js(session, TRANSCRIPT), dialogue)
                parts = step_dialogues(pictures)
                self.assertEqual(self.js(session, BLOCKS)[:len(parts)], parts)
                # A character Latin-1 cannot hold is echoed as its stand-in, '?'.
                self.assertEqual(self.js(session, TYPED), " ".join(lines).replace("€", "?").split())
                state = self.state(session)
                self.assertEqual(state["steps"], pictures.count("\n// step "))
                self.assertIn(f"ended: exit status {status}", state["status"])
                self.assertFalse(state["open"])
                self.wait(session, STATE + ".picture > 0", "the last step's picture")
                self.assert_nothing_foreign(session, PAGE)

    def test_end_of_input_and_going_back(self):
        """The end-of-input button ends the program as Ctrl-D does; an earlier step can be
        shown, with the keys, its part of the dialogue marked, and the newest again."""
        session = self.start("unitcharge")
        lines = ["1 3 Rossi", "1 1 Bianchi", "2"]
        for line in lines:
            self.type(session, line)
        self.js(session, "document.getElementById('end-input').click()")
        self.wait(session, "/ended/.test(document.getElementById('status').className)", "the end")
        dialogue, pictures, status = run_alone("unitcharge", "".join(line + "\n" for line in lines))
        self.assertEqual(self.js(session, TRANSCRIPT), dialogue)
        last = pictures.count("\n// step ") - 1
        self.assertEqual(self.state(session)["counter"], f"step {last} of {last}")
        self.js(session, "document.activeElement.blur()")
        self.browser.press(session, "Home", 36)
        self.browser.press(session, "ArrowRight", 39)
        self.assertEqual(self.state(session)["counter"], f"step 1 of {last}")
        self.assertEqual(self.js(session, "document.querySelector('.step-dialogue.current').textContent"),
                         step_dialogues(pictures)[1])
        self.assertEqual(self.js(session, TRANSCRIPT), dialogue)
        self.js(session, "document.getElementById('latest').click()")
        self.assertEqual(self.state(session)["counter"], f"step {last} of {last}")
        self.assertIsNone(self.js(session, "document.querySelector('.step-dialogue.current')"))

    def test_end_and_downloads(self):
        """At the end the exit status is said, the input line closed and Run again offered;
        the session downloads as the program's pictures stream, byte for byte, and the input
        as every line sent, spaces and all, each with its new line."""
        session = self.start("unitcharge")
        lines = ["1 3 Rossi", "1  1   " + HOSTILE[3], "\t1 2 Perù ", "2", "0"]
        for line in lines:
            self.type(session, line)
        _, pictures, status = run_alone("unitcharge", "".join(line + "\n" for line in lines))
        state = self.state(session)
        self.assertEqual(status, 0)
        self.assertIn("unitcharge ended: exit status 0", state["status"])
        self.assertFalse(state["open"])
        self.assertTrue(self.js(session, "document.getElementById('restart').classList.contains('primary') && "
                                         "!document.getElementById('restart').disabled"))
        self.assertEqual(self.download(session, "download-pictures", "unitcharge-session.dot"), pictures.encode())
        self.assertEqual(self.download(session, "download-input", "unitcharge-input.txt"),
                         "".join(line + "\n" for line in lines).encode())
        self.assert_nothing_foreign(session, PAGE)

    def test_failures_are_said(self):
        """A name that is no program shows the list with a word on it; a program whose script
        is not in the folder is said, not left loading; without Graphviz the dialogue goes on
        and the picture pane says why; the page's own fault while showing output is said and
        the program goes on."""
        session = self.open((PAGE / "index.html").as_uri() + "?program=<b>nosuch</b>")
        self.assertEqual(self.js(session, "document.querySelectorAll('#programs a').length"), 10)
        self.assertIn("<b>nosuch</b>", self.state(session)["failure"])
        self.assertEqual(self.js(session, "document.querySelectorAll('#failure *').length"), 0)
        bare = self.folder / "bare"
        shutil.copytree(PAGE, bare, ignore=shutil.ignore_patterns("programs"), dirs_exist_ok=True)
        session = self.open((bare / "index.html").as_uri() + "?program=addrbook")
        self.wait(session, STATE + ".failure.includes('programs/addrbook.js')", "the missing script said")
        self.assertIn("Run again", self.state(session)["status"])
        blind = self.folder / "blind"
        shutil.copytree(PAGE, blind, ignore=shutil.ignore_patterns("graphviz.js"), dirs_exist_ok=True)
        session = self.open((blind / "index.html").as_uri() + "?program=addrbook")
        self.wait(session, "!document.getElementById('input-line').disabled", "addrbook asks")
        self.type(session, "5")
        self.wait(session, "/Pictures are unavailable/.test(document.getElementById('picture').textContent)",
                  "the pictures said unavailable")
        self.assertIn("5", self.js(session, TYPED))
        session = self.start("addrbook")
        self.js(session, "Switchsim.DialoguePane.prototype.typed = () => { throw new Error('a fault'); }")
        self.type(session, "5")
        self.assertIn("a fault", self.state(session)["failure"])
        self.type(session, "0")
        self.assertIn("addrbook ended: exit status 0", self.state(session)["status"])

    def test_every_end_is_silent(self):
        """Every program's end, whatever ends it (choice 0, the end of input, its memory
        run out after a line, a bad option before any), is said with its exit status and
        its reason, and leaves nothing in the console: no uncaught exception (the exit is
        thrown through the read that resumed the program), no error logged."""
        ends = [("choice 0", 0, ""), ("end of input", 0, ""), ("out of memory", 1, ": {program}: out of memory"),
                ("a bad option", 2, ": a bad option")]
        for program in PROGRAMS:
            for end, status, why in ends:
                with self.subTest(program=program, end=end):
                    bad = "&argument=--no-such-option" if end == "a bad option" else ""
                    session = self.open((PAGE / "index.html").as_uri() + f"?program={program}{bad}",
                                        preload=KEEP_MODULE)
                    if not bad:
                        self.wait(session, "!document.getElementById('input-line').disabled", f"{program} asks")
                        for line in OPENING.get(program, []):
                            self.type(session, line)
                        if end == "choice 0":
                            self.type(session, "0")
                        elif end == "end of input":
                            self.js(session, "document.getElementById('end-input').click()")
                        else:
                            self.js(session, FILL_MEMORY)
                            self.type(session, GROWING[program])
                    self.wait(session, "/ended|failed/.test(document.getElementById('status').className)", "the end")
                    self.assertIn(f"{program} ended: exit status {status}{why.format(program=program)}.",
                                  self.state(session)["status"])
                    self.assertEqual(self.browser.problems(session), [])


# A program's end comes from its script's own run: this, run before the page's scripts,
# keeps the module the page starts (its heap reachable from a test), and starts the program
# with the address's "argument" values instead of the page's own when there are any.
KEEP_MODULE = """() => {
  const wanted = new URLSearchParams(location.search).getAll("argument");
  let program;
  Object.defineProperty(window, "SwitchsimProgram", {
    configurable: true,
    set: (value) => { program = value; },
    get: () => program && ((options) => program(options).then((module) => {
      window.switchsimModule = module;
      const callMain = module.callMain;
      if (wanted.length) module.callMain = () => callMain(wanted);
      return module;
    })),
  });
}"""

# The memory at its ceiling: it grows no further (as at the build's 256 MiB) and what is
# left is taken, so that the program's next allocation fails.
FILL_MEMORY = """(() => {
  WebAssembly.Memory.prototype.grow = () => { throw new RangeError("the memory's ceiling"); };
  const module = window.switchsimModule;
  for (let size = 1 << 20; size >= 8; size >>= 1) while (module._malloc(size)) {}
})()"""

PROGRAMS = ["tollgate", "callswitch", "proctree", "procstack", "learnbridge", "addrbook",
            "msgsend", "unitcharge", "portpoll", "codepoll"]
# What a program asks before its menu, answered; and a command that keeps a record more.
OPENING = {"tollgate": ["2 5 10 3 7 27"], "callswitch": ["7201 3100 4200 0012 55"],
           "msgsend": ["Roma r0 r1 r2", "Milano m0 m1 m2"]}
GROWING = {"tollgate": "2 1 P000001", "callswitch": "2 1 7201 0612345", "proctree": "3 1 4 7919 dati",
           "procstack": "3 1 4 7919 dati", "learnbridge": "2 1 a007919 a000000 x",
           "addrbook": "1 S0007919 Nome via_Roma medico 0612345", "msgsend": "2 1 Roma m1 testo1",
           "unitcharge": "1 2 S0007919", "portpoll": "2 2 3 7919 dati", "codepoll": "2 2 7919 vite M6 Torino"}


class FilmCases(PageCases):
    def film(self, pictures, fragment=""):
        page = self.folder / f"film-{self.id().rsplit('.', 1)[-1]}.html"
        page.write_text(pack_film(PAGE, pictures.encode()))
        session = self.open(page.as_uri() + fragment)
        return session, page

    def shown(self, session):
        return self.wait(session, "document.querySelector('#step-list [aria-current]') && "
                                  "document.getElementById('counter').textContent", "a step shown")

    def test_steps_keys_and_address(self):
        """The film opens at the step its address names, marks the typed tokens up to it,
        moves with the keys, buttons and address, draws with its own Graphviz, and lets
        nothing typed become markup."""
        steps = booth_steps(HOSTILE)
        last = len(steps) - 1
        session, page = self.film(pictures_file(steps), "#step-2")
        self.assertEqual(self.shown(session), f"step 2 of {last}")
        self.assertEqual(self.js(session, "document.title"), "tollgate – switchsim film")
        self.assertEqual(self.js(session, TYPED), [t for step in steps[:3] for t in step[1]])
        self.assertEqual(self.js(session, TRANSCRIPT), "".join(step[2] for step in steps[:3]))
        self.wait(session, STATE + ".picture > 0", "step 2's picture")
        self.assertTrue(self.js(session, "document.getElementById('input-form').hidden"))
        moves = [("ArrowRight", 39, 3), ("End", 35, last), ("ArrowRight", 39, last),
                 ("Home", 36, 0), ("ArrowLeft", 37, 0), ("ArrowRight", 39, 1)]
        for key, code, expected in moves:
            self.browser.press(session, key, code)
            self.assertEqual(self.js(session, "location.hash"), f"#step-{expected}", key)
        self.js(session, "document.getElementById('next').click()")
        self.assertEqual(self.state(session)["counter"], f"step 2 of {last}")
        for fragment, expected in [("#step-4", 4), ("#step-99", 0), ("#nothing", 0), ("#step-1", 1)]:
            self.js(session, f"location.hash = {json.dumps(fragment)}")
            self.wait(session, f"document.getElementById('counter').textContent === 'step {expected} of {last}'",
                      fragment)
        self.assertEqual(self.js(session, TYPED), [t for step in steps[:2] for t in step[1]])
        self.assertEqual(self.js(session, "document.querySelector('.step-dialogue.current').textContent"),
                         steps[1][2])
        self.assert_nothing_foreign(session, page.parent)

    def test_cut_broken_and_large_files(self):
        """A file cut mid-step shows its finished steps; a graph Graphviz rejects is said and
        the next one drawn; a file that is no pictures file is said; a long session opens
        at its first step and reaches its last."""
        whole = pictures_file(booth_steps(["AB1", "AB2", "AB3"]))
        cut = whole[:whole.index("// step 3")] + "// step 3: 1 IN\n//|1\ndigraph \"step 3\" {\n"
        session, _ = self.film(cut)
        self.assertEqual(self.shown(session), "step 0 of 2")
        broken = whole.replace('n [shape=box, label="targa AB2"];', 'n [shape=box, label="targa AB2" -> ;')
        session, _ = self.film(broken, "#step-2")
        self.wait(session, "!!document.querySelector('#picture .error')", "the bad graph said")
        self.assertIn("step 2", self.js(session, "document.querySelector('#picture .error').textContent"))
        self.browser.press(session, "ArrowRight", 39)
        self.wait(session, STATE + ".picture > 0", "the next step drawn")
        session, _ = self.film("<html>not a film</html>\n")
        self.wait(session, STATE + ".failure.includes('cannot be played')", "the bad file said")
        many = booth_steps([f"AB{number:04d}" for number in range(2000)])
        session, page = self.film(pictures_file(many))
        self.assertLess(page.stat().st_size, 1 << 20)
        self.assertEqual(self.shown(session), "step 0 of 2001")
        self.browser.press(session, "End", 35)
        self.assertEqual(self.state(session)["counter"], "step 2001 of 2001")
        self.assertEqual(self.js(session, TYPED)[-3:], ["1", "AB1999", "0"])
        self.wait(session, STATE + ".picture > 0", "the last picture")
        # The list holds the rows in view and some around them, each where its step belongs:
        # the shown step's row in view and marked; scrolled elsewhere, the steps there, one
        # a click shows.
        rows = self.js(session, LIST_IN_VIEW)
        self.assertEqual((rows["marked"], rows["steps"][-1]), (2001, 2001))
        self.assertLess(rows["made"], 400)
        self.js(session, "document.getElementById('step-list').scrollTop = 1000 * 1.35 * 15 - 20")
        rows = self.js(session, "new Promise((done) => requestAnimationFrame(() => setTimeout(done)))"
                       " .then(() => " + LIST_IN_VIEW + ")")
        self.assertEqual(rows["steps"], list(range(rows["steps"][0], rows["steps"][0] + len(rows["steps"]))))
        self.assertEqual(rows["numbers"], rows["steps"])
        self.assertIn(1000, rows["steps"])
        self.js(session, "document.querySelector('#step-list [data-step=\"1000\"]').click()")
        self.assertEqual(self.state(session)["counter"], "step 1000 of 2001")

    def test_hostile_names_stay_text(self):
        """Step names and labels with markup, U+2028, U+2029 and control characters: the
        film plays, every name shows as text (control characters as their pictures) in the
        list, the caption and the presentation's title, and such a label is drawn."""
        words = [HOSTILE[3], "a\u2028b\u2029c", "x\x01y\x1fz\x7f", "\ufffe\x0b"]
        steps = [(f"1 IN · {word}", ["1"], MENU + "1\n", f"targa {word}") for word in words]
        session, page = self.film(pictures_file(steps), "#step-2")
        self.assertEqual(self.shown(session), f"step 2 of {len(steps) - 1}")
        pictured = {"a\u2028b\u2029c": "a\u2028b\u2029c", "x\x01y\x1fz\x7f": "x\u2401y\u241fz\u2421",
                    "\ufffe\x0b": "\ufffe\u240b", HOSTILE[3]: HOSTILE[3]}
        names = self.js(session, 'Array.from(document.querySelectorAll("#step-list .step-name"), (e) => e.textContent)')
        self.assertEqual(names, [f"1 IN · {pictured[word]}" for word in words])
        self.assertEqual(self.js(session, "document.querySelectorAll('#step-list .step-name *, #caption *').length"), 0)
        for index, word in enumerate(words):
            with self.subTest(word=word):
                self.js(session, f"location.hash = '#step-{index}'")
                self.wait(session, STATE + ".picture > 0 && !document.querySelector('#picture.stale')",
                          f"step {index}'s picture")
                self.assertEqual(self.js(session, "document.getElementById('caption').textContent"),
                                 f"step {index} · 1 IN · {pictured[word]}")
                self.assertEqual(self.js(session, "document.querySelector('#picture img').alt"),
                                 f"the structures after step {index}: 1 IN · {pictured[word]}")
        self.browser.press(session, "p", 80)
        self.assertEqual(self.js(session, "document.getElementById('caption').textContent"),
                         f"step 3 · 1 IN · {pictured[words[3]]}")
        self.assert_nothing_foreign(session, page.parent)

    def test_pictures_run_nothing_opened_alone(self):
        """Whatever a graph puts into Graphviz's SVG (through a font name or a FONT FACE,
        which Graphviz copies as they are): every picture of the film, and one the live page
        draws, opened as a document of its own, runs no script and reaches nothing outside
        itself, and its texts are drawn. The SVG as Graphviz made it would run its script."""
        reached = (self.folder / "reached").as_uri()
        markups = {
            "script": "<script>window.ran = 'script'</script>",
            "events": ("<svg onload=\"window.ran = 'onload'\"/>"
                       "<image href='none.png' onerror=\"window.ran = 'onerror'\"/>"),
            "foreignObject": ('<foreignObject width="9" height="9"><body xmlns="http://www.w3.org/1999/xhtml">'
                              f"<script>window.ran = 'foreign'</script><iframe src='{reached}'/></body>"
                              "</foreignObject>"),
            "outside": (f"<image href='{reached}.png'/><use href='{reached}.svg#x'/>"
                        f"<style>@import url('{reached}.css');</style>"
                        f"<polygon points='0,0 9,9 0,9' fill='url({reached}.svg#g)'/>"
                        "<a href=\"javascript:window.ran = 'link'\"><text>a</text></a>"),
        }
        bodies = [f'n [fontname={spliced(markup)}, label="y"];' for markup in markups.values()]
        bodies.append("n [label=<<FONT FACE=\"x&quot;/&gt;&lt;script&gt;window.ran = 'face'&lt;/script&gt;"
                      "&lt;text x=&quot;\">y</FONT>>];")
        session, _ = self.film(graphs_file(bodies))
        self.shown(session)
        for number, what in enumerate([*markups, "FONT FACE"]):
            with self.subTest(what):
                self.js(session, f"location.hash = '#step-{number}'")
                url = self.js(session, DRAWN % number)
                self.assertTrue(url.startswith("blob:"), url)
                alone = self.opened_alone(url)
                self.assertIn("y", alone.pop("texts"))
                self.assertEqual(alone, {"ran": None, "reaching": [], "requests": []})
        raw = self.js(session, """(async () => URL.createObjectURL(new Blob(
            [await (await Switchsim.graphviz()).renderString(%s)], {type: "image/svg+xml"})))()"""
                      % json.dumps(graphs_file(bodies[:1]).split("\n", 3)[3]))
        self.assertEqual(self.opened_alone(raw)["ran"], "script")
        with self.subTest("the live page"):
            live = self.open((PAGE / "index.html").as_uri())
            url = self.js(live, LIVE_PICTURE % json.dumps(f"digraph {{ {bodies[0]} }}"))
            self.assertTrue(url.startswith("blob:"), url)
            alone = self.opened_alone(url)
            self.assertIn("y", alone.pop("texts"))
            self.assertEqual(alone, {"ran": None, "reaching": [], "requests": []})

    def test_cleaned_pictures_look_as_graphviz_drew_them(self):
        """What Graphviz draws with is kept: records, tables and their fonts, gradients,
        styles of lines and shapes, links and tooltips, clusters, ortho lines. Each picture,
        cleaned, is drawn pixel for pixel as Graphviz's SVG is."""
        dots = [
            'digraph { a -> b [label="x", xlabel="y", headlabel="h", style=dashed, penwidth=2, '
            'color="red:blue", arrowhead=odiamond]; b -> b [style=bold, dir=both, arrowtail=inv]; }',
            'digraph { rankdir=LR; node [shape=record, fontname="Helvetica"]; r [label="{a|<p>b|{c|d}}"]; '
            'r:p -> q; q [shape=Mrecord, label="{x|y}", style=filled, fillcolor="#ff000080"]; }',
            'digraph { n [shape=box, style="filled,rounded,dotted", fillcolor="yellow:green", gradientangle=90]; '
            'm [style=radial, fillcolor="red:blue"]; o [style=striped, fillcolor="red:blue"]; '
            'w [shape=circle, style=wedged, fillcolor="red:blue"]; d [shape=cylinder, style="filled,diagonals"]; '
            'p [shape=polygon, sides=7, peripheries=2]; a [style=tapered, penwidth=5]; m -> a [style=tapered, penwidth=5]; }',
            'digraph { n [label=<<TABLE BGCOLOR="red:blue" STYLE="rounded"><TR><TD BGCOLOR="yellow" HREF="x" '
            'TOOLTIP="t"><B>b</B><I>i</I><U>u</U><S>s</S><O>o</O><SUB>2</SUB><SUP>3</SUP>'
            '<FONT FACE="Courier" COLOR="red" POINT-SIZE="20">f</FONT></TD><TD STYLE="radial" BGCOLOR="red:blue">'
            'r</TD></TR><HR/><TR><TD SIDES="LB" BORDER="2">x<BR ALIGN="LEFT"/>y</TD></TR></TABLE>>]; }',
            'digraph { bgcolor=lightblue; label="g"; subgraph cluster_a { label="A"; style=filled; '
            'fillcolor="red:blue"; URL="x"; a; } a -> b [URL="u", tooltip="t", label="L", labelURL="l"]; '
            'b [tooltip="tip", URL="javascript:x", id="myid", class="c1", fontcolor="#abcdef"]; }',
            f"digraph {{ {ortho_graph(12, 16)} }}",
        ]
        session, _ = self.film(pictures_file(booth_steps(["AB1"])))
        self.shown(session)
        differing = self.js(session, """(async (dots) => {
          const graphviz = await Switchsim.graphviz();
          const pixels = async (svg) => {
            const img = new Image();
            img.src = URL.createObjectURL(new Blob([svg], {type: "image/svg+xml"}));
            await img.decode();
            const canvas = document.createElement("canvas");
            [canvas.width, canvas.height] = [img.naturalWidth, img.naturalHeight];
            const context = canvas.getContext("2d");
            context.drawImage(img, 0, 0);
            return Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data);
          };
          const differing = [];
          for (const dot of dots) {
            const svg = Switchsim.xmlSafe(await graphviz.renderString(dot));
            const [drawn, cleaned] = [await pixels(svg), await pixels(Switchsim.cleanSvg(svg))];
            differing.push(drawn.length === cleaned.length && drawn.length > 0
              ? drawn.filter((value, i) => value !== cleaned[i]).length : -1);
          }
          return differing;
        })(%s)""" % json.dumps(dots))
        self.assertEqual(differing, [0] * len(dots))

    def test_pictures_graphviz_takes_too_long_over_or_breaks_on(self):
        """A graph that keeps Graphviz working for half a minute (splines=ortho): the film
        takes the keys meanwhile and draws the other steps, and that step says its picture
        took too long once the time limit has passed. A graph that breaks Graphviz is said
        at its step, and the next steps are drawn."""
        bodies = ["a -> b;", ortho_graph(120, 360), ortho_graph(400, 200), "c -> d;"]
        session, _ = self.film(graphs_file(bodies), "#step-1")
        self.assertEqual(self.shown(session), "step 1 of 3")
        time.sleep(1)  # Graphviz is at work on step 1
        self.assertEqual(self.press_soon(session, "ArrowRight", 39), "step 2 of 3")
        self.assertIn("Graphviz cannot draw step 2", self.js(session, DRAWN % 2))
        self.assertEqual(self.press_soon(session, "ArrowRight", 39), "step 3 of 3")
        self.assertTrue(self.js(session, DRAWN % 3).startswith("blob:"))
        self.js(session, "location.hash = '#step-1'")
        slow = "Step 1's picture took too long to draw"
        self.assertIn(slow, self.js(session, DRAWN % 1))
        for key, code, expected in [("Home", 36, "blob:"), ("ArrowRight", 39, slow)]:
            self.press_soon(session, key, code)
            self.assertIn(expected, self.js(session, DRAWN % (0 if key == "Home" else 1)))

    def test_every_text_fits_the_room_graphviz_made(self):
        """Graphviz sizes cells and labels by its own widths of Helvetica; whatever font the
        browser draws under that name, no text of a picture is drawn wider than its room."""
        dot = ('digraph { node [fontname="Helvetica", fontsize=10]; '
               'edge [fontname="Helvetica", fontsize=8]; '
               'g [shape=plaintext, label=<<B>shared_list</B>>]; '
               't [shape=plaintext, label=<<TABLE BORDER="0" CELLBORDER="1" CELLSPACING="0" '
               'CELLPADDING="4"><TR><TD><B>casello</B></TD><TD><B>numero di caselli</B></TD></TR>'
               '<TR><TD>0</TD><TD>27</TD></TR></TABLE>>]; '
               'r [shape=plain, label=<<TABLE BORDER="0" CELLBORDER="1" CELLSPACING="0" '
               'CELLPADDING="3"><TR><TD ALIGN="LEFT">Tempo ingresso</TD>'
               '<TD>Thu Dec 17 05:15:02 2026</TD></TR></TABLE>>]; '
               'g -> r [xlabel="head"]; }')
        session, _ = self.film(pictures_file(booth_steps(["AB1"])))
        self.shown(session)
        over = self.js(session, """(async () => {
            const S = window.Switchsim;
            const viz = await S.graphviz();
            const dot = %s;
            const room = new Map();
            const graph = await viz.renderJSON(dot);
            for (const drawn of [graph, ...graph.objects, ...(graph.edges || [])]) {
                for (const [key, ops] of Object.entries(drawn)) {
                    if (!key.endsWith("draw_")) continue;
                    for (const op of ops.filter((o) => o.op === "T")) {
                        room.set(op.text, Math.max(room.get(op.text) || 0, op.width));
                    }
                }
            }
            const holder = document.createElement("div");
            holder.innerHTML = await new S.TextFit(viz).fit(S.xmlSafe(await viz.renderString(dot)));
            document.body.append(holder);
            const texts = Array.from(holder.querySelectorAll("text"), (text) =>
                [text.textContent, text.getComputedTextLength(), room.get(text.textContent)]);
            holder.remove();
            return texts.filter(([, width, allowed]) => !(width <= allowed + 0.01));
        })()""" % json.dumps(dot))
        self.assertEqual(over, [])

    def test_zoom_presentation_and_download(self):
        """Fit to the width, larger and smaller by button, key and Ctrl+wheel, the actual
        size, a drag that moves a large picture; a chosen zoom stays from step to step, the
        fit follows each; presentation shows the picture alone and still steps; the film's
        recorded file downloads as it was packed."""
        wide = "W" * 400
        steps = booth_steps(["AB1", wide, "AB3"])
        text = pictures_file(steps)
        session, _ = self.film(text, "#step-2")
        size = """(() => { const img = document.querySelector('#picture img'); const pane = img.parentElement;
            return {width: img.getBoundingClientRect().width, natural: img.naturalWidth,
                    room: pane.clientWidth - 16, level: document.getElementById('zoom-level').textContent,
                    left: pane.scrollLeft}; })()"""
        drawn = STATE + ".picture > 0 && !document.querySelector('#picture.stale') && " + size
        fitted = self.wait(session, drawn, "step 2's picture")
        self.assertGreater(fitted["natural"], fitted["room"])
        self.assertAlmostEqual(fitted["width"], fitted["room"], delta=1)
        self.assertTrue(fitted["level"].startswith("fit"))

        def width(action):
            action()
            return self.js(session, size)["width"]

        click = lambda button: lambda: self.js(session, f"document.getElementById('{button}').click()")  # noqa: E731
        key = lambda name, code: lambda: self.browser.press(session, name, code)  # noqa: E731
        self.assertEqual(width(click("zoom-actual")), fitted["natural"])
        self.assertGreater(width(click("zoom-in")), fitted["natural"])
        self.assertEqual(width(key("-", 189)), fitted["natural"])
        self.assertLess(width(key("-", 189)), fitted["natural"])
        self.assertGreater(width(key("+", 187)), width(click("zoom-out")))
        self.assertAlmostEqual(width(key("0", 48)), fitted["room"], delta=1)

        def wheel(delta):
            self.browser.wheel(session, 1000, 400, delta, ctrl=True)
            return self.js(session, size)["width"]

        self.assertGreater(wheel(-200), fitted["room"] + 1)
        self.assertLess(wheel(300), wheel(-100))
        self.assertEqual(width(key("1", 49)), fitted["natural"])
        left = self.js(session, size)["left"]
        self.browser.drag(session, (1100, 400), (900, 400))
        self.assertEqual(self.js(session, size)["left"], left + 200)
        # The actual size stays for the next step; a fit is made anew for each.
        self.browser.press(session, "ArrowRight", 39)
        after = self.wait(session, drawn, "step 3's picture")
        self.assertEqual(after["width"], after["natural"])
        self.browser.press(session, "0", 48)
        self.browser.press(session, "ArrowLeft", 37)
        back = self.wait(session, drawn, "step 2's picture again")
        self.assertAlmostEqual(back["width"], back["room"], delta=1)

        shown = """['.bar', '.talk', '.steps-nav', '#caption', '#picture', '.step-list'].map(
            (selector) => document.querySelector(selector).getBoundingClientRect().width > 0)"""
        self.assertEqual(self.js(session, shown), [True] * 6)
        self.browser.press(session, "p", 80)
        self.assertEqual(self.js(session, shown), [False, False, False, True, True, False])
        self.assertEqual(self.js(session, "document.getElementById('picture').getBoundingClientRect().width"), 1400)
        presented = self.wait(session, drawn, "the picture presented")
        self.assertAlmostEqual(presented["width"], presented["room"], delta=1)
        self.assertGreater(presented["room"], back["room"])
        self.browser.press(session, "ArrowRight", 39)
        self.assertEqual(self.js(session, "[location.hash, document.getElementById('caption').textContent]"),
                         ["#step-3", "step 3 · 1 IN · AB3"])
        self.browser.press(session, "Escape", 27)
        self.assertEqual(self.js(session, shown), [True] * 6)
        self.assertEqual(self.download(session, "download-pictures", "tollgate-session.dot"), text.encode())


# Each case in each browser: LiveInChromium, LiveInFirefox, FilmInChromium, FilmInFirefox.
ENGINES = [("Chromium", DevTools, CHROMIUM, "Chromium is not installed (Debian: chromium)"),
           ("Firefox", BiDi, FIREFOX, "Firefox ESR is not installed (Debian: firefox-esr)")]
for cases in (LiveCases, FilmCases):
    for engine, driver, installed, missing in ENGINES:
        name = cases.__name__.replace("Cases", f"In{engine}")
        globals()[name] = unittest.skipUnless(installed, f"{missing}: the page's cases in {engine} are skipped")(
            type(name, (cases, unittest.TestCase), {"Browser": driver}))


if __name__ == "__main__":
    for engine, _, installed, missing in ENGINES:
        if not installed:
            print(f"{missing}: the page's cases in {engine} are skipped", file=sys.stderr)
    unittest.main(verbosity=2)
