#!/usr/bin/env python3
"""Writes a large scripted learnbridge session on stdout.

    gen_learnbridge.py --commands 1000000 --addresses 40

A pool of --addresses stations, each at a home port, send frames to one
another: frames are queued on their sender's port (now and then on another
port, as a station that moved), and the bridge runs after every --batch of
them. While a destination is still unknown its frames are flooded, so a large
pool floods far more. The address table and the IN queues are shown now and
then, the OUT queues once at the end (they only grow, by design). Every
command is one menu choice.
"""
import argparse
import random
import string


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--addresses", type=int, default=40, help="distinct stations")
    parser.add_argument("--batch", type=int, default=20, help="frames queued between bridge runs")
    parser.add_argument("--show-every", type=int, default=5000,
                        help="commands between prints of the table and the IN queues")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    alphabet = string.ascii_letters + string.digits
    stations = set()
    while len(stations) < args.addresses:
        stations.add("".join(rng.choice(alphabet) for _ in range(rng.randint(3, 7))))
    stations = sorted(stations)
    rng.shuffle(stations)
    home = {s: rng.randrange(10) for s in stations}
    payloads = ["".join(rng.choice(alphabet) for _ in range(rng.randint(1, 40)))
                for _ in range(64)]

    out = []
    queued = 0
    commands = 0
    while commands < args.commands:
        source = rng.choice(stations)
        destination = rng.choice(stations)
        port = home[source] if rng.random() < 0.95 else rng.randrange(10)
        out.append(f"2\n{port}\n{source}\n{destination}\n{rng.choice(payloads)}\n")
        queued += 1
        commands += 1
        if queued >= args.batch:
            out.append("3\n")
            queued = 0
            commands += 1
        if commands % args.show_every == 0:
            out.append("4\n1\n")
            commands += 2
    out.append("3\n1\n5\n0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
