#!/usr/bin/env python3
"""Writes a large scripted session for proctree or procstack on stdout (both
programs read the same commands).

    gen_procdispatch.py --commands 1000000 --size 1000

Requests go into random input queues with random destinations, keys and
texts, and are dispatched every --batch of them, until --size requests have
been entered; nothing ever leaves the output queues, the list or the tree
(stack), so --size is how large they grow. The remaining commands show the
input queues, try a dispatch with nothing waiting, or are refused (a choice
out of range, a queue number out of range, a token that is no number). Every
--print-every commands (by default ten times --size, at least 1000) the tree
(stack), the list and the output queues are printed whole, so the printing
stays in proportion to the commands however large the structures grow.
"""
import argparse
import random
import string


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--size", type=int, default=1000, help="requests entered in all")
    parser.add_argument("--batch", type=int, default=20, help="requests entered between dispatches")
    parser.add_argument("--print-every", type=int, default=0, help="commands between prints")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    letters = string.ascii_letters + string.digits
    fillers = ("5\n", "4\n", "7\n", "3\n12\n", "x\n", "3\n-1\n")
    print_every = args.print_every or max(1000, 10 * args.size)
    out = []
    entered = 0
    pending = 0
    commands = 0
    while commands < args.commands:
        if entered < args.size:
            queue = rng.randrange(10)
            destination = rng.randrange(10)
            key = rng.randrange(-(2**31), 2**31)
            text = "".join(rng.choice(letters) for _ in range(rng.randint(1, 19)))
            out.append(f"3\n{queue}\n{destination}\n{key}\n{text}\n")
            entered += 1
            pending += 1
            commands += 1
            if pending >= args.batch or entered == args.size:
                out.append("4\n")
                pending = 0
                commands += 1
        else:
            out.append(fillers[commands % len(fillers)])
            commands += 1
        if commands % print_every == 0:
            out.append("1\n2\n6\n")
            commands += 3
    out.append("0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
