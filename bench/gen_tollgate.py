#!/usr/bin/env python3
"""Writes a large scripted tollgate session on stdout.

    gen_tollgate.py --commands 1000000 --transit 3000

Vehicles enter at random booths, are sorted into the shared list in batches,
and leave (exit request, then charge) once more than --transit of them are on
the road, so the shared list holds about that many vehicles throughout. The
table and the list are shown now and then (the list every --list-every
commands, when given, however long it is); every command is one menu choice.
"""
import argparse
import random
import string


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--transit", type=int, default=3000, help="vehicles on the road at a time")
    parser.add_argument("--booths", type=int, default=8)
    parser.add_argument("--batch", type=int, default=16, help="vehicles queued between sorts")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--list-every", type=int, default=0,
                        help="show the shared list every so many commands (0: only while short)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    alphabet = string.ascii_uppercase + string.digits
    out = []
    out.append(f"2\n5\n10\n{args.booths}\n7\n27\n")
    on_road = []  # plates sorted into the shared list, oldest first
    waiting = []  # plates queued at booths, not yet sorted
    exits = 0     # exit requests queued, not yet charged
    commands = 0
    while commands < args.commands:
        plate = "".join(rng.choice(alphabet) for _ in range(rng.randint(4, 7)))
        out.append(f"2\n{rng.randrange(args.booths)}\n{plate}\n")
        waiting.append(plate)
        commands += 1
        if len(waiting) >= args.batch:
            out.append("3\n")
            on_road.extend(waiting)
            waiting.clear()
            commands += 1
        while len(on_road) > args.transit:
            leaving = on_road.pop(rng.randrange(min(len(on_road), 64)))
            out.append(f"5\n{leaving}\n{rng.choice((0, 1, 3, 4))}\n")
            exits += 1
            commands += 1
        if exits >= args.batch:
            out.append("6\n")
            exits = 0
            commands += 1
        if commands % 50_000 == 0:
            out.append("1\n")
            if len(on_road) <= 100:
                out.append("4\n")
        if args.list_every and commands % args.list_every == 0:
            out.append("4\n")
    out.append("6\n0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
