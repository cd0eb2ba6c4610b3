#!/usr/bin/env python3
"""The layers of common/: the entry on top (common/ itself) and its parts
beneath it, each in its folder. A part includes its own headers and those of
the parts below it, named from common/ ("structures/queue.h"), never a
header of a part above it nor of the entry; every include of the project's
own names a file that is there.

Arguments: the source folder, then the parts from the lowest up, as
CMakeLists.txt lists them. Run as a script.
"""

import re
import sys
import unittest
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes(path):
    """The quoted includes of `path`, each with where the compiler finds it."""
    for name in INCLUDE.findall(path.read_text(encoding="latin-1")):
        beside = path.parent / name
        yield name, beside if beside.exists() else COMMON / name


def layer(path):
    """The part `path` is in (its index from the lowest), or the entry's, above all."""
    relative = path.relative_to(COMMON)
    return PARTS.index(relative.parts[0]) if len(relative.parts) > 1 else len(PARTS)


class Layers(unittest.TestCase):
    def test_every_part_is_a_folder_of_common(self):
        folders = sorted(p.name for p in COMMON.iterdir() if p.is_dir())
        self.assertEqual(folders, sorted(PARTS))

    def test_no_part_includes_one_above_it(self):
        for path in sorted(COMMON.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for name, found in includes(path):
                with self.subTest(file=str(path.relative_to(COMMON)), include=name):
                    self.assertTrue(found.exists(), "names no file")
                    self.assertLessEqual(layer(found), layer(path), "runs back up")


if __name__ == "__main__":
    COMMON = Path(sys.argv[1]) / "common"
    PARTS = sys.argv[2:]
    unittest.main(argv=sys.argv[:1])
