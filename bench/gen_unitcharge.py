#!/usr/bin/env python3
"""Writes a large scripted unitcharge session on stdout.

    gen_unitcharge.py --commands 1000000 --subscribers 50

Requests name a random service and a surname drawn from a pool of
--subscribers random surnames, so each service tree grows to about that many
nodes; the queue is charged every --batch requests, so it never holds more.
Now and then a request names no service. The trees are printed --prints times,
spread over the session; every command is one menu choice.
"""
import argparse
import random
import string


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--subscribers", type=int, default=50, help="distinct surnames")
    parser.add_argument("--batch", type=int, default=32, help="requests queued between charges")
    parser.add_argument("--prints", type=int, default=20, help="prints of the four trees")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    pool = set()
    while len(pool) < args.subscribers:
        length = rng.randint(4, 12)
        pool.add(rng.choice(string.ascii_uppercase) +
                 "".join(rng.choice(string.ascii_lowercase) for _ in range(length - 1)))
    pool = list(pool)
    rng.shuffle(pool)  # random first arrivals keep the trees shallow

    print_every = max(1, args.commands // max(1, args.prints)) if args.prints else 0
    out = []
    queued = 0
    for command in range(1, args.commands + 1):
        if print_every and command % print_every == 0:
            out.append("3\n")
        elif queued >= args.batch:
            out.append("2\n")
            queued = 0
        elif rng.randrange(100) == 0:
            out.append(f"1\n{rng.choice((0, 5, -1))}\n")
        else:
            # Every surname arrives once in pool order first, then at random.
            surname = pool[command % len(pool)] if command < len(pool) * 2 else rng.choice(pool)
            out.append(f"1\n{rng.randint(1, 4)}\n{surname}\n")
            queued += 1
    out.append("2\n3\n0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
