#!/usr/bin/env python3
"""Writes a large scripted addrbook session on stdout.

    gen_addrbook.py --commands 1000000 --people 20

The book is first filled with --people persons, then kept at about that size:
each round deletes a person who is there, adds a new one and looks up one
person who is there and one who is not. Every --print-every commands the book
is printed, ascending and descending in turn. Every command is one menu choice.
"""
import argparse
import random
import string


def word(rng, low, high, first=string.ascii_uppercase):
    rest = string.ascii_lowercase
    return rng.choice(first) + "".join(rng.choice(rest) for _ in range(rng.randint(low, high) - 1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--people", type=int, default=20, help="persons in the book at a time")
    parser.add_argument("--print-every", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    out = []
    book = []  # (cognome, nome) of the persons in the book, in no order
    commands = 0
    next_print = args.print_every
    ascending = True

    def add():
        cognome, nome = word(rng, 4, 12), word(rng, 3, 10)
        tel = "".join(rng.choice(string.digits) for _ in range(rng.randint(6, 15)))
        out.append(f"1\n{cognome}\n{nome}\nvia_{word(rng, 3, 10)}\n{word(rng, 4, 12)}\n{tel}\n")
        book.append((cognome, nome))

    while commands < args.commands:
        if len(book) < args.people:
            add()
            commands += 1
        else:
            gone = book.pop(rng.randrange(len(book)))
            out.append(f"2\n{gone[0]}\n{gone[1]}\n")
            add()
            present = book[rng.randrange(len(book))]
            out.append(f"3\n{present[0]}\n{present[1]}\n")
            out.append(f"3\n{gone[0]}\n{gone[1]}\n")
            commands += 4
        if commands >= next_print:
            out.append("4\n" if ascending else "5\n")
            ascending = not ascending
            commands += 1
            next_print += args.print_every
    out.append("0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
