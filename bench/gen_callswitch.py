#!/usr/bin/env python3
"""Writes a large scripted callswitch session on stdout.

    gen_callswitch.py --commands 1000000 --calls 1000

Requests are queued in batches and routed after each batch. Set-ups from free
subscribers are accepted until --calls of them have been routed, which is how
large the OUT queues grow, since nothing ever leaves them; busy subscribers
release their calls. Past that, the requests are the kinds the routing drops
(set-ups from a number with no known prefix, releases from free subscribers,
unknown types, numbers of nobody), so the structures stop growing while the
work goes on. The table and the IN queue are shown now and then; the OUT queues
while they are small, and once at the end. Every command is one menu choice.
"""
import argparse
import random

NUMBERS = ["7201", "3100", "4200", "0012", "5500"]  # the last one has no known prefix


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--calls", type=int, default=1000, help="set-ups accepted in all")
    parser.add_argument("--batch", type=int, default=16, help="requests queued between routings")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    out = ["\n".join(NUMBERS) + "\n"]
    busy = [False] * len(NUMBERS)
    calls = 0
    routed_out = 0  # records in the OUT queues
    commands = 0
    queued = 0
    batches = 0
    next_show = 10_000
    while commands < args.commands:
        who = rng.randrange(len(NUMBERS))
        callee = str(rng.randrange(10**6, 10**12))
        if busy[who]:
            kind = 0 if rng.random() < 0.5 else rng.choice((1, 2))  # release, or refused
            if kind == 0:
                busy[who] = False
            out.append(f"2\n{kind}\n{NUMBERS[who]}\n{callee}\n")
        elif calls < args.calls and who != 4:
            out.append(f"2\n1\n{NUMBERS[who]}\n{callee}\n")
            busy[who] = True
            calls += 1
            routed_out += 1
        else:
            kind, number = rng.choice(
                ((1, NUMBERS[4]), (0, NUMBERS[who]), (7, NUMBERS[who]), (1, "99"), (-3, "7200")))
            out.append(f"2\n{kind}\n{number}\n{callee}\n")
        commands += 1
        queued += 1
        if queued >= args.batch:
            batches += 1
            if batches % 64 == 0:
                out.append("4\n")
                commands += 1
            out.append("3\n")
            commands += 1
            queued = 0
        if commands >= next_show:
            next_show += 10_000
            out.append("1\n")
            commands += 1
            if routed_out <= 100:
                out.append("5\n")
                commands += 1
    out.append("3\n1\n5\n0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
