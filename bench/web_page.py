#!/usr/bin/env python3
"""Measures the page (web/) in a headless Chromium, as a user meets it: its weight,
the time from opening a program's page to its first prompt, and from Enter to the
next prompt with its picture drawn. A benchmark, not a test: it prints figures.

    bench/web_page.py build/wasm/web [--program tollgate] [--rounds 5]

With --film STEPS (given once or more) it instead packs a film of a session of that
many steps with tools/switchsim-film and times, in the film: from opening it to its
first picture drawn, and a key press (→, End, Home) to the frame that shows the new
step and to its picture drawn.

With --screenshot FILE it instead plays README's tollgate session up to the
shared list and saves the page as README shows it (docs/page.png).
"""
import argparse
import base64
import gzip
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "web"))
from devtools import DevTools  # noqa: E402

# A session a command a line, the program's start-up first.
SESSIONS = {
    "tollgate": ["2 5 10 3 7 27", "2 1 AB123CD", "2 0 ZZ999", "2 2 CD456EF", "3", "4",
                 "5 AB123CD 0", "6", "1", "2 1 GH789IJ", "3", "4"],
    "unitcharge": ["1 3 Rossi", "1 1 Bianchi", "1 2 Verdi", "1 4 Neri", "1 3 Bruni", "2", "3",
                   "1 2 Gialli", "2", "3"],
    "addrbook": ["1 Rossi Mario via_Roma medico 0612345", "1 Bianchi Luca via_Po fabbro 011223",
                 "1 Verdi Anna via_Dante maestra 055123", "4", "5", "3 Rossi Mario", "2 Verdi Anna",
                 "4"],
}

# Waits for the program's first prompt; the milliseconds since the page was opened.
FIRST_PROMPT = """(async () => {
  const status = document.getElementById("status");
  while (!status.classList.contains("waiting")) await new Promise((r) => setTimeout(r, 1));
  return performance.now();
})()"""

# Sends each line as a user would and waits for the next prompt and the new step's
# picture, drawn; the milliseconds each took.
TYPE_LINES = """(async (lines) => {
  const status = document.getElementById("status");
  const counter = document.getElementById("counter");
  const line = document.getElementById("input-line");
  const form = document.getElementById("input-form");
  const drawn = (src) => {
    const img = document.querySelector("#picture img");
    return img && img.src !== src && img.complete && img.naturalWidth > 0;
  };
  const took = [];
  for (const text of lines) {
    const img = document.querySelector("#picture img");
    const src = img ? img.src : "";
    const before = counter.textContent;
    const start = performance.now();
    line.value = text;
    form.requestSubmit();
    while (!(status.classList.contains("waiting") && counter.textContent !== before && drawn(src)))
      await new Promise((r) => setTimeout(r, 1));
    took.push(performance.now() - start);
  }
  return took;
})(%s)"""


# Waits for the picture of the step shown to be drawn; the milliseconds since the page
# was opened.
FIRST_PICTURE = """(async () => {
  const drawn = () => {
    const img = document.querySelector("#picture img");
    return img && img.complete && img.naturalWidth > 0 && !document.querySelector("#picture.stale");
  };
  while (!drawn()) await new Promise((r) => setTimeout(r, 1));
  return performance.now();
})()"""

# Presses each key in turn, as the keyboard does (a keydown on the page), and times the
# press to the end of the next frame, which shows the new step, and to its picture drawn.
PRESS_KEYS = """(async (keys) => {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  const shown = [], drawn = [];
  for (const key of keys) {
    const img = document.querySelector("#picture img");
    const src = img ? img.src : "";
    await frame();
    const start = performance.now();
    document.body.dispatchEvent(new KeyboardEvent("keydown", {key, bubbles: true, cancelable: true}));
    await frame();
    shown.push(performance.now() - start);
    for (;;) {
      const now = document.querySelector("#picture img");
      if (now && now.src !== src && now.complete && now.naturalWidth > 0
          && !document.querySelector("#picture.stale")) break;
      await new Promise((r) => setTimeout(r, 1));
    }
    drawn.push(performance.now() - start);
  }
  return [shown, drawn];
})(%s)"""


def evaluate(browser, tab, expression):
    """DevTools.evaluate with room for a slow page (minutes, not half a minute)."""
    result = browser.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                               "returnByValue": True}, session=tab, timeout=900)
    if "exceptionDetails" in result:
        raise AssertionError(result["exceptionDetails"])
    return result["result"]["value"]


def film_steps(count):
    """A tollgate-like session's pictures file of `count` steps, each a small graph."""
    menu = "//|\n//| MENU:\n//|\t1- IN\n//|\t0- EXIT.\n"
    lines = ["// switchsim pictures: tollgate\n"]
    for number in range(count):
        plate = f"AB{number:06d}"
        lines.append(f"// step {number}: 1 IN · {plate}\n//> 1 {plate}\n{menu}//|1\n//|inserire targa:{plate}\n"
                     f'digraph "step {number}" {{\n  q [shape=record, label="{{coda|{plate}|AB{number + 1:06d}}}"];\n'
                     f"  q -> t [label=\"next\"];\n  t [label=\"{number}\"];\n}}\n")
    return "".join(lines)


def measure_film(folder, count, rounds):
    keys = ["ArrowRight"] * 10 + ["End", "Home"] + ["ArrowRight"] * 2  # each to a step not drawn yet
    firsts, shown, drawn = [], [], []
    with tempfile.TemporaryDirectory() as scratch:
        pictures = Path(scratch) / "pictures.dot"
        pictures.write_text(film_steps(count))
        page = Path(scratch) / "film.html"
        subprocess.run([sys.executable, str(HERE.parent / "tools" / "switchsim-film"), str(pictures), "-o", str(page),
                        "--page", str(folder)], check=True)
        sizes = f"{pictures.stat().st_size / 1e6:.1f} MB of pictures, a film of {page.stat().st_size / 1e6:.1f} MB"
        browser = DevTools(Path(scratch))
        try:
            for _ in range(rounds):
                tab = browser.open(page.resolve().as_uri() + f"#step-{count // 2}", 1400, 900)
                firsts.append(evaluate(browser, tab, FIRST_PICTURE))
                times = evaluate(browser, tab, PRESS_KEYS % repr(keys).replace("'", '"'))
                shown += times[0]
                drawn += times[1]
                browser.close_tab(tab)
        finally:
            browser.close()
    print(f"film of {count:,} steps ({sizes}): first picture "
          f"{statistics.median(firsts):.0f} ms after opening (median of {rounds}, {min(firsts):.0f} to "
          f"{max(firsts):.0f}); a key to its frame: median {statistics.median(shown):.0f} ms, most "
          f"{max(shown):.0f} ms; to its picture drawn: median {statistics.median(drawn):.0f} ms, most "
          f"{max(drawn):.0f} ms ({len(shown)} keys)")


def weight(folder):
    print("| file | bytes | gzipped |\n|---|---:|---:|")
    files = sorted(folder.glob("*.html")) + sorted(folder.glob("*.css")) + sorted(folder.glob("*.js"))
    files += sorted((folder / "programs").glob("*.js"))
    for path in files:
        data = path.read_bytes()
        print(f"| {path.relative_to(folder)} | {len(data):,} | {len(gzip.compress(data, 9)):,} |")


def measure(folder, program, rounds):
    session = SESSIONS[program]
    url = (folder / "index.html").resolve().as_uri() + f"?program={program}"
    firsts, answers = [], []
    with tempfile.TemporaryDirectory() as scratch:
        browser = DevTools(Path(scratch))
        try:
            for _ in range(rounds):
                tab = browser.open(url, 1400, 900)
                firsts.append(browser.evaluate(tab, FIRST_PROMPT))
                answers += browser.evaluate(tab, TYPE_LINES % repr(session).replace("'", '"'))
                browser.close_tab(tab)
        finally:
            browser.close()
    print(f"{program}: first prompt {statistics.median(firsts):.0f} ms after opening "
          f"(median of {rounds}, {min(firsts):.0f} to {max(firsts):.0f}); "
          f"a line answered, picture drawn: median {statistics.median(answers):.0f} ms, "
          f"90th percentile {statistics.quantiles(answers, n=10)[-1]:.0f} ms, "
          f"most {max(answers):.0f} ms ({len(answers)} lines)")


def screenshot(folder, out):
    url = (folder / "index.html").resolve().as_uri() + "?program=tollgate"
    with tempfile.TemporaryDirectory() as scratch:
        browser = DevTools(Path(scratch))
        try:
            tab = browser.open(url, 1400, 900)
            browser.evaluate(tab, FIRST_PROMPT)
            lines = SESSIONS["tollgate"][:6]
            browser.evaluate(tab, TYPE_LINES % repr(lines).replace("'", '"'))
            data = browser.send("Page.captureScreenshot", {"format": "png"}, session=tab)["data"]
            Path(out).write_bytes(base64.b64decode(data))
        finally:
            browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", type=Path, help="the page folder, build/wasm/web")
    parser.add_argument("--program", action="append", choices=sorted(SESSIONS))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--screenshot", metavar="FILE")
    parser.add_argument("--film", type=int, action="append", metavar="STEPS")
    args = parser.parse_args()
    if args.screenshot:
        return screenshot(args.folder, args.screenshot)
    if args.film:
        for count in args.film:
            measure_film(args.folder, count, args.rounds)
        return None
    weight(args.folder)
    for program in args.program or sorted(SESSIONS):
        measure(args.folder, program, args.rounds)


if __name__ == "__main__":
    main()
