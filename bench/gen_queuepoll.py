#!/usr/bin/env python3
"""Writes a large scripted portpoll or codepoll session on stdout.

    gen_queuepoll.py --program portpoll --commands 1000000 --requests 2000

--requests requests are entered, spread evenly over the session, into random
input queues (for random ports in portpoll, with random product codes in
codepoll), and polled in batches; since the output lists only grow, they end up
holding all of them, so --requests is the size the structures reach. The other
commands show a list now and then, poll empty queues, and type the refused or
malformed answers a user makes. Every menu choice counts as one command.
"""
import argparse
import random

PRODUCTS = ("vite", "bullone", "dado", "rondella", "chiodo", "tassello", "staffa")
ORIGINS = ("Torino", "Milano", "Bari", "Napoli", "Genova")


def portpoll_request(rng, keys, serial):
    queue, port = rng.randint(1, 10), rng.randrange(10)
    priority = rng.randrange(keys) - keys // 4
    return f"2\n{queue}\n{port}\n{priority}\nd{serial}_{rng.randrange(10**6)}\n"


def codepoll_request(rng, keys, serial):
    code = rng.randrange(keys) - keys // 4
    return (f"2\n{rng.randint(1, 3)}\n{code}\n{rng.choice(PRODUCTS)}\n"
            f"i{serial}_{rng.randrange(10**6)}\n{rng.choice(ORIGINS)}\n")


PROGRAMS = {
    # request, the show command, the commands a careless user adds
    "portpoll": (portpoll_request, lambda rng: f"1\n{rng.randrange(10)}\n",
                 ("3\n", "2\n0\n", "2\n11\n", "7\n", "x\n", "1\n12\n")),
    "codepoll": (codepoll_request, lambda rng: "1\n",
                 ("3\n", "2\n0\n", "2\n4\n", "7\n", "x\n", "-1\n")),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", choices=PROGRAMS, required=True)
    parser.add_argument("--commands", type=int, default=1_000_000)
    parser.add_argument("--requests", type=int, default=2000, help="requests entered in all")
    parser.add_argument("--batch", type=int, default=20, help="requests entered between polls")
    parser.add_argument("--keys", type=int, default=None,
                        help="distinct priorities (default 100) or product codes (default 1000)")
    parser.add_argument("--show-every", type=int, default=1000, help="commands between list shows")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    request, show, noise = PROGRAMS[args.program]
    keys = args.keys or (100 if args.program == "portpoll" else 1000)
    rng = random.Random(args.seed)
    out = []
    entered = waiting = 0
    for command in range(args.commands - 1):
        if entered * args.commands < args.requests * (command + 1):
            out.append(request(rng, keys, entered))
            entered += 1
            waiting += 1
        elif waiting >= args.batch:
            out.append("3\n")
            waiting = 0
        elif command % args.show_every == 0:
            out.append(show(rng))
        else:
            out.append(rng.choice(noise))
    out.append("3\n0\n")
    print("".join(out), end="")


if __name__ == "__main__":
    main()
