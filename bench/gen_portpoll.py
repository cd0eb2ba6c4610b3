#!/usr/bin/env python3
"""Writes a large scripted portpoll session on stdout.

    gen_portpoll.py --commands 1000000 --requests 2000

--requests requests are entered, spread evenly over the session, into random
input queues for random ports, and polled in batches; since the output lists
only grow, they end up holding all of them, so --requests is the size the
structures reach. The other commands show a list now and then, poll empty
queues, and type the refused or malformed answers a user makes. Every menu
choice counts as one command.
"""
import argparse
import random


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--requests", type=int, default=2000, help="requests entered in all")
    parser.add_argument("--batch", type=int, default=20, help="requests entered between polls")
    parser.add_argument("--priorities", type=int, default=100, help="distinct priorities")
    parser.add_argument("--show-every", type=int, default=1000, help="commands between list shows")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    out = []
    entered = waiting = 0
    for command in range(args.commands - 1):
        if entered * args.commands < args.requests * (command + 1):
            queue, port = rng.randint(1, 10), rng.randrange(10)
            priority = rng.randrange(args.priorities) - args.priorities // 4
            out.append(f"2\n{queue}\n{port}\n{priority}\nd{entered}_{rng.randrange(10**6)}\n")
            entered += 1
            waiting += 1
        elif waiting >= args.batch:
            out.append("3\n")
            waiting = 0
        elif command % args.show_every == 0:
            out.append(f"1\n{rng.randrange(10)}\n")
        else:
            out.append(rng.choice(("3\n", "2\n0\n", "2\n11\n", "7\n", "x\n", "1\n12\n")))
    out.append("3\n0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
