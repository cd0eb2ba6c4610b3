#!/usr/bin/env python3
"""The page's own files as its linters want them: the scripts by eslint, the HTML by
html-validate and the style sheet by stylelint, each with its configuration in web/ and
the version web/package-lock.json pins. They are installed by `npm ci` in web/ (as
.ci/run does); without them the test is skipped, saying so.
"""

import subprocess
import sys
from pathlib import Path

WEB = Path(__file__).resolve().parent.parent / "web"
BIN = WEB / "node_modules" / ".bin"
CHECKS = [
    ["eslint", "."],
    ["html-validate", *sorted(path.name for path in WEB.glob("*.html"))],
    ["stylelint", *sorted(path.name for path in WEB.glob("*.css"))],
]


def main():
    missing = [tool for tool, *_ in CHECKS if not (BIN / tool).exists()]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed in {WEB / 'node_modules'} "
              "(run `npm ci` in web/)")
        return 77
    failed = []
    for tool, *arguments in CHECKS:
        print(f"$ {tool} {' '.join(arguments)}", flush=True)
        if subprocess.run([str(BIN / tool), *arguments], cwd=WEB, timeout=300).returncode != 0:
            failed.append(tool)
    if failed:
        print(f"not as the linters want: {', '.join(failed)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
