#!/usr/bin/env python3
"""Writes a session on stdout whose keyed structure grows by one record a command,
its keys in the order asked: the session that finds a walk from the head or a
descent down a chain.

    gen_growing.py PROGRAM --commands 1000000 --order random|ascending|descending|equal

Per program, what grows (every command is one menu choice):
  tollgate     the shared plate list: vehicles enter (2), a sort (3) every 10, and
               every 100 an exit request and a charge (5, 6) for a plate entered earlier
  addrbook     the book by surname: people are added (1), every 50 a look-up (3)
  codepoll     the code list: requests by code (2), a poll (3) every 10
  portpoll     port 3's list by priority: requests (2), a poll (3) every 10
  proctree     the dispatch list and the tree by selection: requests from an odd and an
  procstack    even queue in turn (3), a dispatch (4) every 10
  learnbridge  the address tree: frames from new stations (2), a bridge run (3) every 10
  unitcharge   the four services' trees by surname: requests (1), a charge (2) every 10
"""
import argparse
import random

ORDERS = ("random", "ascending", "descending", "equal")
PROGRAMS = ("tollgate", "addrbook", "codepoll", "portpoll", "proctree", "procstack",
            "learnbridge", "unitcharge")


def key_numbers(order, count, seed):
    """The keys' numbers, 0 to count - 1, in the order asked."""
    if order == "ascending":
        return range(count)
    if order == "descending":
        return range(count - 1, -1, -1)
    if order == "equal":
        return [0] * count
    numbers = list(range(count))
    random.Random(seed).shuffle(numbers)
    return numbers


def session(program, commands, order, seed):
    keys = key_numbers(order, commands, seed)
    out = []
    every = 50 if program == "addrbook" else 10
    if program == "tollgate":
        out.append("2 5 10 3 7 27\n")  # barrier 2, three booths
    entered = []
    done = 0
    for i, key in enumerate(keys):
        if done >= commands:
            break
        if program == "tollgate":
            plate = f"P{key % 1_000_000:06d}"
            out.append(f"2 {i % 3} {plate}\n")
            entered.append(plate)
        elif program == "addrbook":
            out.append(f"1 S{key:07d} Nome via_Roma medico 0612345\n")
            entered.append(f"S{key:07d} Nome")
        elif program == "codepoll":
            out.append(f"2 {1 + i % 3} {key} vite M6 Torino\n")
        elif program == "portpoll":
            out.append(f"2 {1 + i % 10} 3 {key} dati\n")
        elif program in ("proctree", "procstack"):
            out.append(f"3 {i % 2} 4 {key} dati\n")
        elif program == "learnbridge":
            first = entered[0] if entered else f"a{key % 1_000_000:06d}"
            station = f"a{key % 1_000_000:06d}"
            entered.append(station)
            out.append(f"2 {i % 10} {station} {first} x\n")
        elif program == "unitcharge":
            out.append(f"1 {1 + i % 4} S{key:07d}\n")
        done += 1
        if (i + 1) % every == 0:
            flush = {"tollgate": "3", "addrbook": None, "codepoll": "3", "portpoll": "3",
                     "proctree": "4", "procstack": "4", "learnbridge": "3", "unitcharge": "2"}
            if flush[program]:
                out.append(flush[program] + "\n")
                done += 1
            if program == "addrbook":
                out.append(f"3 {entered[(i * 7919) % len(entered)]}\n")
                done += 1
        if program == "tollgate" and (i + 1) % 100 == 0:
            out.append(f"5 {entered[(i * 7919) % len(entered)]} 0\n6\n")
            done += 2
    out.append("0\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", choices=PROGRAMS)
    parser.add_argument("--commands", type=int, default=100_000)
    parser.add_argument("--order", choices=ORDERS, default="random")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    print(session(args.program, args.commands, args.order, args.seed), end="")


if __name__ == "__main__":
    main()
