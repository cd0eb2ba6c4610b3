#!/usr/bin/env python3
"""Regenerates README.md's example sessions: each example's input is piped
through the built program with --echo, so the answers show inline after the
prompts that asked for them, and the transcript replaces the old one. The
README's picture, docs/tollgate-step.svg, is one step of the tollgate example
drawn with --pictures and rendered by Graphviz's dot.

    bench/readme_examples.py BUILD_DIR README.md

Time stamps are the real time of the run, in UTC.
"""
import os
import re
import subprocess
import sys
import tempfile

EXAMPLES = [
    ("tollgate",
     "Current barrier 2 with three entry booths; two vehicles enter, are sorted into the "
     "shared list by plate, and one leaves, having entered at barrier 2 and declared barrier 0 "
     "(distance 5) as its entry at the exit. Charged within the same second, the trip counts "
     "as one second, hence the speed and the fine.",
     "2 5 10 3 7 27\n2 1 AB123CD\n2 0 ZZ999\n3\n4\n5 AB123CD 0\n6\n0\n"),
    ("callswitch",
     "Five subscribers; a set-up (type 1) from 7201 is routed to A by its prefix 72, one "
     "from 55 (no known prefix) is dropped without a word.",
     "7201 3100 4200 0012 55\n2 1 7201 0612345\n2 1 55 0298\n3\n1\n5\n0\n"),
    ("proctree",
     "Three requests for output queue 4 from input queues 0, 1 and 2: the odd queue's goes "
     "into the list, the even queues' into the tree, printed greatest key first.",
     "3 0 4 5 alfa\n3 1 4 2 beta\n3 2 4 9 gamma\n4\n1\n2\n6\n0\n"),
    ("procstack",
     "The same requests: the even queues' go onto the stack, printed newest first.",
     "3 0 4 5 alfa\n3 1 4 2 beta\n3 2 4 9 gamma\n4\n1\n0\n"),
    ("learnbridge",
     "A frame from A to B on port 0 is flooded (-1: the destination is not learned yet) to "
     "the nine other ports; the answer from B to A on port 1 goes to port 0 alone.",
     "2 0 A B ciao\n2 1 B A salve\n3\n1\n5\n0\n"),
    ("addrbook",
     "Two people, the book printed in descending order, and a look-up of somebody absent. "
     "The closing text has no newline.",
     "1 Rossi Mario via_Roma medico 0612345\n1 Bianchi Luca via_Po fabbro 011223\n5\n"
     "3 Rossi Anna\n0\n"),
    ("msgsend",
     "A routing table of two sources; an unknown source is asked again; each message gets "
     "its source's destination for the queue it waited in.",
     "Roma r0 r1 r2\nBari b0 b1 b2\n2 1 Bari x ciao\n2 0 Napoli Roma y salve\n4\n3\n1\n0\n"),
    ("unitcharge",
     "Two service-3 requests for Rossi add up to 16 units (8 each); service code 7 is refused.",
     "1 3 Rossi\n1 1 Bianchi\n1 3 Rossi\n1 7\n2\n3\n0\n"),
    ("portpoll",
     "Two requests for port 3 from queues 1 and 2; after POLLING, list 3 holds them by "
     "priority and list 4 is empty.",
     "2 1 3 5 alfa\n2 2 3 1 beta\n3\n1 3\n1 4\n0\n"),
    ("codepoll",
     "The list is empty until POLLING files the copies by product code; the origin is "
     "never printed.",
     "2 1 20 vite M6 Torino\n2 3 10 dado M8 Bari\n1\n3\n1\n0\n"),
]

BEGIN = "<!-- examples: made by bench/readme_examples.py -->"
END = "<!-- /examples -->"


def transcript(build_dir, program, session):
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    done = subprocess.run([os.path.join(build_dir, "bin", program), "--echo"],
                          input=session.encode(), capture_output=True, env=env, check=True)
    return done.stdout.decode("latin-1")


# The step of the tollgate example that README.md shows: after the exit request.
PICTURE_STEP = 5


def picture(build_dir, session, svg_path):
    """Renders step PICTURE_STEP of the session's pictures into svg_path."""
    with tempfile.TemporaryDirectory() as scratch:
        dot_path = os.path.join(scratch, "pictures.dot")
        env = dict(os.environ, TZ="UTC", LC_ALL="C")
        subprocess.run([os.path.join(build_dir, "bin", "tollgate"), "--pictures", dot_path],
                       input=session.encode(), stdout=subprocess.DEVNULL, env=env, check=True)
        with open(dot_path, encoding="utf-8") as f:
            text = f.read()
    steps = re.split(r"(?m)^(?=// step )", text)
    chosen = next(s for s in steps if s.startswith(f"// step {PICTURE_STEP}:"))
    graph = chosen[chosen.index("digraph"):]
    svg = subprocess.run(["dot", "-Tsvg"], input=graph.encode(), capture_output=True, check=True)
    with open(svg_path, "wb") as f:
        f.write(svg.stdout)


def command(program, session):
    """The shell command that makes the example: its input piped in with printf."""
    typed = session.replace("\\", "\\\\").replace("'", "'\\''").replace("\n", "\\n")
    return f"printf '{typed}' | ./build/release/bin/{program} --echo"


def main():
    build_dir, readme = sys.argv[1], sys.argv[2]
    docs = os.path.join(os.path.dirname(os.path.abspath(readme)), "docs")
    os.makedirs(docs, exist_ok=True)
    picture(build_dir, EXAMPLES[0][2], os.path.join(docs, "tollgate-step.svg"))
    parts = []
    for program, story, session in EXAMPLES:
        out = transcript(build_dir, program, session)
        parts.append(f"### {program}\n\n{story}\n\n```sh\n{command(program, session)}\n```\n\n"
                     f"```\n{out.rstrip(chr(10))}\n```\n")
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    block = BEGIN + "\n\n" + "\n".join(parts) + "\n" + END
    text = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), lambda _: block, text, flags=re.S)
    with open(readme, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
