#!/usr/bin/env python3
"""One grammar for the pictures file, read by two parsers: tools/switchsim-film's
check (Python) and the page's web/pictures.js (JavaScript, under Node.js).

Every file of tests/data/pictures/ goes through both. A file under good/ must be
accepted by both with the same steps: numbers, names, typed tokens, dialogue and
graph text; a file under bad/ must be refused by both. A file cut inside a step is
good: the tool films it to its last whole step, and the page shows the same steps.
The tool's steps are read from the text it would pack into the film.

Needs Node.js for the page's side; without it the test is skipped (status 77).
Run as a script.
"""

import importlib.machinery
import importlib.util
import json
import re
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CORPUS = Path(__file__).resolve().parent / "data" / "pictures"
NODE = shutil.which("node")


def load_tool():
    """tools/switchsim-film as a module (it has no .py suffix); its main does not run."""
    path = ROOT / "tools" / "switchsim-film"
    loader = importlib.machinery.SourceFileLoader("switchsim_film", str(path))
    spec = importlib.util.spec_from_loader(loader.name, loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def steps_of(text):
    """The steps of a file the tool has checked and normalized, as the page's
    parser gives them."""
    lines = text.split("\n")
    assert lines.pop() == "", "the tool's text ends with a line feed"
    program = lines[0].removeprefix("// switchsim pictures: ")
    steps = []
    in_graph = False
    for line in lines[1:]:
        if in_graph:
            steps[-1]["dot"] += line + "\n"
            in_graph = line != "}"
            continue
        header = re.fullmatch(r"// step ([0-9]+): (.*)", line, re.S)
        if header:
            steps.append({"number": int(header[1]), "name": header[2], "tokens": [],
                          "dialogue": "", "dot": ""})
        elif line.startswith("//>"):
            steps[-1]["tokens"] = [token for token in line[3:].split(" ") if token]
        elif line.startswith("//|"):
            steps[-1]["dialogue"] += line[3:] + "\n"
        elif line.startswith("//+"):
            steps[-1]["dialogue"] += line[3:]
        else:
            steps[-1]["dot"] = line + "\n"
            in_graph = True
    return {"program": program, "steps": steps}


def read_with_tool(tool, path):
    """(steps as steps_of gives them, the tool's notice), or (None, its complaint)."""
    try:
        text, notice = tool.check_pictures(path.name, path.read_bytes())
    except tool.Failure as failure:
        return None, failure.message
    return steps_of(bytes(text).decode("utf-8")), notice


def read_with_page(paths):
    done = subprocess.run([NODE, str(ROOT / "tests" / "web" / "parse_pictures.js"),
                           str(ROOT / "web" / "pictures.js"), *map(str, paths)],
                          capture_output=True, text=True, timeout=120, check=True)
    return dict(zip(paths, json.loads(done.stdout)))


class CorpusTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tool = load_tool()
        cls.files = {kind: sorted((CORPUS / kind).glob("*.dot")) for kind in ("good", "bad")}
        cls.page = read_with_page(cls.files["good"] + cls.files["bad"])

    def test_the_corpus_is_there(self):
        # A corpus that went missing would make every comparison below pass.
        self.assertGreater(len(self.files["good"]), 10)
        self.assertGreater(len(self.files["bad"]), 10)

    def test_good_files_give_the_same_steps(self):
        for path in self.files["good"]:
            with self.subTest(path.name):
                tool, notice = read_with_tool(self.tool, path)
                page = self.page[path]
                self.assertIsNotNone(tool, f"the tool refuses it: {notice}")
                self.assertNotIn("error", page, f"the page refuses it: {page.get('error')}")
                self.assertEqual(page["program"], tool["program"])
                self.assertEqual([step["number"] for step in page["steps"]],
                                 list(range(len(page["steps"]))))
                for ours, theirs in zip(tool["steps"], page["steps"]):
                    self.assertEqual(ours, theirs, f"step {ours['number']}")
                self.assertEqual(len(tool["steps"]), len(page["steps"]))
                # A cut file: the tool says which steps it films, the page shows those.
                last = len(page["steps"]) - 1
                if notice is None:
                    self.assertNotIn("cut", path.name)
                else:
                    self.assertIn("cut", path.name)
                    self.assertTrue(notice.endswith(f"step {last}" if last == 0 else f"steps 0 to {last}"),
                                    notice)

    def test_bad_files_are_refused_by_both(self):
        for path in self.files["bad"]:
            with self.subTest(path.name):
                tool, complaint = read_with_tool(self.tool, path)
                self.assertIsNone(tool, "the tool accepts it")
                self.assertIn("error", self.page[path], "the page accepts it")


if __name__ == "__main__":
    if NODE is None:
        print("skipped: Node.js (node) is not installed; it runs the page's parser")
        sys.exit(77)
    unittest.main(verbosity=2)
