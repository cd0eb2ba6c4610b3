#!/usr/bin/env python3
"""Writes a large scripted msgsend session on stdout.

    gen_msgsend.py --commands 1000000 --waiting 30

Messages from both sources (and now and then from an unknown one, which is
asked again) are queued on random input queues until --waiting of them wait;
then the queues are shown and everything is sent in passes. The routing table
is shown now and then, and a few bad choices and queue numbers are mixed in;
every command is one menu choice.
"""
import argparse
import random
import string


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--waiting", type=int, default=30, help="messages queued between sends")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    alphabet = string.ascii_letters + string.digits
    sources = ("Roma", "Milano")

    def word(low, high):
        return "".join(rng.choice(alphabet) for _ in range(rng.randint(low, high)))

    out = ["Roma r0 r1 r2\nMilano m0 m1 m2\n"]
    waiting = 0
    commands = 0
    while commands < args.commands:
        roll = rng.random()
        if roll < 0.002:
            out.append(f"{rng.choice((5, -1, 'x'))}\n")  # no such choice
        elif roll < 0.004:
            out.append(f"2\n{rng.choice((3, -1))}\n")  # no such queue
        else:
            source = rng.choice(sources)
            if roll < 0.01:
                source = "Napoli\n" + source  # refused, then typed right
            out.append(f"2\n{rng.randrange(3)}\n{source}\n{word(1, 9)}\n{word(1, 40)}\n")
            waiting += 1
        commands += 1
        if waiting >= args.waiting:
            out.append("4\n3\n")
            waiting = 0
            commands += 2
        if commands % 50_000 == 0:
            out.append("1\n")
            commands += 1
    out.append("4\n3\n1\n0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
