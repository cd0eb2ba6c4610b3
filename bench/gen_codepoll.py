#!/usr/bin/env python3
"""Writes a large scripted codepoll session on stdout.

    gen_codepoll.py --commands 1000000 --requests 2000

--requests requests are entered, spread evenly over the session, into random
input queues with random codes, and polled in batches; since the output list
only grows, it ends up holding an entry for each, so --requests is the size
the structure reaches. The other commands show the list now and then, poll
empty queues, and type the refused or malformed answers a user makes. Every
menu choice counts as one command.
"""
import argparse
import random

PRODUCTS = ("vite", "bullone", "dado", "rondella", "chiodo", "tassello", "staffa")
ORIGINS = ("Torino", "Milano", "Bari", "Napoli", "Genova")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--requests", type=int, default=2000, help="requests entered in all")
    parser.add_argument("--batch", type=int, default=20, help="requests entered between polls")
    parser.add_argument("--codes", type=int, default=1000, help="distinct product codes")
    parser.add_argument("--show-every", type=int, default=1000, help="commands between list shows")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    out = []
    entered = waiting = 0
    for command in range(args.commands - 1):
        if entered * args.commands < args.requests * (command + 1):
            code = rng.randrange(args.codes) - args.codes // 4
            out.append(f"2\n{rng.randint(1, 3)}\n{code}\n{rng.choice(PRODUCTS)}\n"
                       f"i{entered}_{rng.randrange(10**6)}\n{rng.choice(ORIGINS)}\n")
            entered += 1
            waiting += 1
        elif waiting >= args.batch:
            out.append("3\n")
            waiting = 0
        elif command % args.show_every == 0:
            out.append("1\n")
        else:
            out.append(rng.choice(("3\n", "2\n0\n", "2\n4\n", "7\n", "x\n", "-1\n")))
    out.append("3\n0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
