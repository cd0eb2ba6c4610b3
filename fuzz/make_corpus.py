#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into fuzz/corpus/<target>/.

    python3 fuzz/make_corpus.py            # all targets
    python3 fuzz/make_corpus.py addrbook_fuzz

Two kinds of seed, both small:
  session-*  short sessions from the folder's bench generator (a few to a few
             dozen commands, with the generator's size options turned down so
             that prints, removals and charges come early), cut to 4 KB;
  edge-*     dialogues written here by hand for what the generators never
             type: words at and one past each field's width, numbers at the
             ends of the 32-bit range and one past them, refused values, bad
             tokens, non-ASCII bytes, input that ends in the middle of a dialogue;
  replay-*   (the targets that replay their bytes on a model) byte strings laid
             out as the replay reads them.
The output is the same every run. Only files of these three names are written
or replaced: anything else in a corpus directory (a minimised finding, say) is
left alone.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.join(os.path.dirname(HERE), "bench")
CUT = 4096

INT_MIN, INT_MAX, PAST_MAX = "-2147483648", "2147483647", "2147483648"
BAD_NUMBERS = ["x", "+3", "--1", "0x10", "1e3", "12abc", "-", PAST_MAX, "-2147483649",
               "99999999999999999999"]


def word(length, letter="A"):
    return letter * length


def dialogue(*tokens, end="\n"):
    """Tokens one a line; `end=""` leaves the last token without its newline."""
    return ("\n".join(str(t) for t in tokens) + end).encode("latin-1")


def twice(options):
    """The generator options, and the first six of them again (run with other seeds)."""
    return options + options[:6]


def session(generator, *options):
    command = [sys.executable, os.path.join(BENCH, generator)] + [str(o) for o in options]
    # A generator that lists a set follows the string hashing, seeded anew
    # with every process unless it is fixed.
    environment = dict(os.environ, PYTHONHASHSEED="0")
    return subprocess.run(command, check=True, capture_output=True,
                          env=environment).stdout[:CUT]


# ---- tollgate: start-up (current barrier 0-4, its booth count, four distances
# other than 0), then 1 table, 2 booth and plate (7 bytes), 3 sort, 4 list,
# 5 plate and entry barrier (0-4), 6 charge.
TOLLGATE_START = ["2", "5", "10", "8", "7", "27"]


def tollgate():
    seeds = {}
    # commands, transit, batch
    sizes = [(5, 2, 2), (12, 3, 2), (20, 5, 3), (30, 5, 4), (40, 8, 3), (40, 2, 1), (25, 10, 5),
             (60, 4, 2), (15, 1, 1), (35, 6, 6)]
    for seed, (commands, transit, batch) in enumerate(twice(sizes), start=1):
        seeds[f"session-{seed:02d}"] = session(
            "gen_tollgate.py", "--commands", commands, "--transit", transit, "--batch", batch,
            "--booths", 1 + seed % 4, "--seed", seed)
    seeds["edge-start-refused"] = dialogue(
        *BAD_NUMBERS, "5", "-1", INT_MAX, "4", "3", "0", "-5", "0", INT_MIN, INT_MAX, "1",
        "1", "4", "6", "0")
    seeds["edge-booth-counts-zero"] = dialogue(
        "0", "0", "1", "2", "3", "4", "2", "0", "-1", "2", "1", "ABC", "3", "4", "1", "0")
    seeds["edge-booth-counts-ends"] = dialogue(
        "0", INT_MAX, "5", "5", "5", INT_MAX, "2", "2147483646", "FAR", "2", INT_MAX, "2", "-1",
        "2", "0", "NEAR", "3", "4", "5", "FAR", "4", "5", "NEAR", "0", "6", "4", "0")
    seeds["edge-booth-count-negative"] = dialogue(
        "0", INT_MIN, "1", "1", "1", "1", "2", "0", "2", INT_MIN, "1", "0")
    seeds["edge-plates"] = dialogue(
        *TOLLGATE_START, "2", "0", word(7), "2", "1", word(8), word(7, "B"), "2", "2",
        word(30), "\xe8\xe0", "2", "3", "A", "2", "4", word(7), "3", "4",
        "5", word(7), "9", "-1", "4", "5", word(8), "A", "1", "5", "ZZZ", "0", "6", "4", "0")
    seeds["edge-distances"] = dialogue(
        "0", "1", INT_MIN, INT_MAX, "1", "-1", "2", "0", "CAR1", "2", "0", "CAR2",
        "3", "5", "CAR1", "1", "5", "CAR2", "2", "6", "5", "CAR1", "3", "6", "4", "0")
    seeds["edge-same-plate"] = dialogue(
        *TOLLGATE_START, *("2", "1", "SAME") * 4, "3", "4", "5", "SAME", "0", "5", "SAME", "1",
        "6", "4", "5", "SAME", "0", "5", "SAME", "0", "5", "SAME", "0", "6", "4", "6", "0")
    seeds["edge-menu-choices"] = dialogue(
        *TOLLGATE_START, "7", "-1", "9", "10", INT_MIN, INT_MAX, PAST_MAX, "x", "+1", "01",
        "6", "4", "3", "1", "0", "1")
    seeds["edge-end-mid-start"] = dialogue("2", "5", "10", end="")
    seeds["edge-end-mid-plate"] = dialogue(*TOLLGATE_START, "2", "3", "ABC", end="")
    seeds["edge-end-mid-exit"] = dialogue(*TOLLGATE_START, "2", "1", "ABC", "3", "5", "ABC")
    seeds["edge-end-at-booth"] = dialogue(*TOLLGATE_START, "2")
    seeds["edge-blanks"] = b" \t\r\v\f\n2 \t 5\r\n10\v8\f7 27\n2\n0\nA\n3\n4\n\n\n0"
    return seeds


# ---- callswitch: five subscriber numbers (7 bytes), then 1 table, 2 request
# (type, caller of 6 bytes, called of 12 bytes), 3 route, 4 IN, 5 OUT.
CALLSWITCH_START = ["7201", "3100", "4200", "0012", "5500"]


def callswitch():
    seeds = {}
    # commands, calls, batch
    sizes = [(5, 3, 2), (12, 5, 3), (20, 8, 3), (30, 10, 4), (40, 4, 2), (40, 20, 8), (25, 2, 1),
             (60, 10, 5), (15, 6, 6), (35, 30, 3)]
    for seed, (commands, calls, batch) in enumerate(twice(sizes), start=1):
        seeds[f"session-{seed:02d}"] = session(
            "gen_callswitch.py", "--commands", commands, "--calls", calls, "--batch", batch,
            "--seed", seed)
    seeds["edge-numbers-width"] = dialogue(
        word(8, "7"), "7200000", word(9, "3"), "3100000", "420000", "00", "7",
        "2", "1", "720000", "1", "2", "1", "7200000", "720000", word(13, "9"), word(12, "9"),
        "2", "1", "00", "0", "3", "1", "4", "5", "0")
    seeds["edge-request-types"] = dialogue(
        *CALLSWITCH_START, "2", "-1", "7201", "1", "2", "2", "7201", "1", "2", INT_MAX, "3100",
        "1", "2", INT_MIN, "4200", "1", "2", "x", PAST_MAX, "1", "0012", "1", "4", "3", "1",
        "2", "0", "0012", "1", "2", "1", "0012", "1", "3", "1", "5", "0")
    seeds["edge-shared-number"] = dialogue(
        "7201", "7201", "3100", "3100", "3100", *("2", "1", "7201", "55") * 2, "2", "0", "7201",
        "55", *("2", "1", "3100", "55") * 2, "3", "1", "4", "5", "2", "0", "3100", "55", "3",
        "1", "0")
    seeds["edge-unknown-prefixes"] = dialogue(
        "5500", "7", "72", "0", "\xe8", "2", "1", "5500", "1", "2", "1", "7", "1", "2", "1",
        "72", "1", "2", "1", "0", "1", "2", "1", "\xe8", "1", "2", "1", "9999", "1", "4", "3",
        "1", "5", "0")
    seeds["edge-busy-and-free"] = dialogue(
        *CALLSWITCH_START, *("2", "1", "4200", "1") * 3, "3", *("2", "0", "4200", "1") * 3,
        "3", "1", "2", "1", "4200", "1", "3", "5", "1", "0")
    seeds["edge-menu-choices"] = dialogue(
        *CALLSWITCH_START, "6", "-1", INT_MIN, PAST_MAX, "x", "3", "4", "5", "1", "0")
    seeds["edge-end-mid-start"] = dialogue("7201", "3100", end="")
    seeds["edge-end-mid-request"] = dialogue(*CALLSWITCH_START, "2", "1", "7201", end="")
    seeds["edge-end-queued"] = dialogue(*CALLSWITCH_START, "2", "1", "7201", "9", "2", "1",
                                        "3100", "9", "4")
    # The replay: five bytes choose the subscribers' numbers (byte & 7 of
    # 7201 31 4299 55 00 7 72 \xe8); then each byte below 0xF0 queues a request
    # from caller (byte >> 2) & 7, a release when byte & 3 is 1, a set-up when
    # it is 2, and each byte from 0xF0 up routes the queue.
    def set_up(caller):
        return caller << 2 | 2

    def release(caller):
        return caller << 2 | 1

    everyone = [0, 1, 2, 3, 4]  # 7201 (queue A), 31 (B), 4299 (C), 55 (none), 00 (D)
    seeds["replay-calls-and-releases"] = bytes(
        everyone + [set_up(c) for c in everyone] + [0xF0] + [release(c) for c in everyone] +
        [0xF0] + [set_up(c) for c in everyone] + [set_up(c) for c in everyone] +
        [release(0), release(4), 0xF7] + [release(c) for c in everyone] + [0xFF])
    seeds["replay-shared-numbers"] = bytes(
        [0, 0, 6, 6, 4] + [set_up(0), set_up(6), set_up(4), 0xF0, release(0), set_up(0),
                           release(6), 0x00, 0x03, set_up(7), 0xF0, release(4), release(0)])
    seeds["replay-long-batches"] = bytes(
        [2, 1, 4, 0, 7] + [set_up(2), set_up(1), release(1), set_up(4), release(2), set_up(0),
                           release(4), release(0), set_up(7)] * 10 + [0xF0])
    return seeds


# ---- proctree and procstack (the first byte chooses: odd for procstack): 1 tree
# or stack, 2 list, 3 request (queue 0-9, destination 0-9, selection, data of 19
# bytes), 4 dispatch, 5 IN, 6 OUT.
def request(queue, destination, selection, data):
    return ["3", queue, destination, selection, data]


def procdispatch():
    seeds = {}
    # commands, size, batch, every
    sizes = [(5, 4, 2, 2), (12, 6, 3, 4), (20, 8, 3, 5), (30, 10, 4, 6), (40, 12, 4, 5),
             (40, 30, 8, 10), (25, 3, 1, 3), (60, 20, 5, 7), (15, 6, 6, 0), (35, 15, 2, 9)]
    for seed, (commands, size, batch, every) in enumerate(twice(sizes), start=1):
        program = ("proctree", "procstack")[seed % 2]
        prefix = b"1\n" if program == "procstack" else b"0\n"
        seeds[f"session-{seed:02d}-{program}"] = (prefix + session(
            "gen_procdispatch.py", "--commands", commands, "--size", size, "--batch", batch,
            "--print-every", every, "--seed", seed))[:CUT]
    edges = {}
    edges["edge-selections"] = dialogue(
        *request(0, 0, INT_MIN, "min"), *request(1, 9, INT_MAX, "max"), *request(2, 5, 0, "zero"),
        *request(3, 5, -1, "minus"), *request(0, 5, INT_MIN, "min2"), *request(1, 5, 9, "nine"),
        *request(1, 5, 10, "ten"), "4", "1", "2", "5", "6", "0")
    edges["edge-numbers-refused"] = dialogue(
        "3", "10", "3", "-1", "3", INT_MIN, "3", "x", PAST_MAX, "9", "10", "-1", "x", "9",
        PAST_MAX, "x", "5", "refused", "3", "9", "0", "5", "ok", "4", "6", "0")
    edges["edge-data-width"] = dialogue(
        *request(4, 4, 1, word(19)), "3", "5", "5", "2", word(20), word(19, "B"),
        *request(6, 6, 3, "\xe8\xe0\xff"), "5", "4", "1", "2", "6", "0")
    edges["edge-same-selection"] = dialogue(
        *[t for q in range(10) for t in request(q, 9 - q, 7, f"same{q}")], "5", "4", "1", "2",
        "6", *request(0, 0, 7, "again"), "4", "1", "2", "0")
    edges["edge-empty-prints"] = dialogue("1", "2", "5", "6", "4", "1", "2", "7", "-1", "x", "0")
    edges["edge-end-mid-request"] = dialogue("3", "1", "2", "12", end="")
    edges["edge-end-queued"] = dialogue(*request(0, 1, 2, "waiting"), *request(9, 8, 7, "too"))
    # The first byte chooses the program: each edge dialogue runs on both.
    for name, data in edges.items():
        seeds[f"{name}-proctree"] = b"0\n" + data
        seeds[f"{name}-procstack"] = b"1\n" + data
    # The replay: each byte below 0xF0 queues a request (queue byte % 10,
    # destination byte / 10 % 10), each from 0xF0 up dispatches everything.
    seeds["replay-queues"] = bytes(list(range(0, 100, 7)) + [0xF0] + list(range(3, 230, 11)) +
                                   [0xF5])
    seeds["replay-one-queue"] = bytes([0x0A, 0x14, 0x1E, 0x28, 0xF0, 0x0A, 0x0A, 0xF1, 0xF2])
    return seeds


# ---- learnbridge: 1 address table, 2 frame (port 0-9, source and destination
# of 7 bytes, a payload word of 255), 3 bridge, 4 IN queues, 5 OUT queues.
def frame(port, source, destination, info):
    return ["2", port, source, destination, info]


def learnbridge():
    seeds = {}
    # commands, addresses, batch, every
    sizes = [(5, 2, 2, 2), (12, 3, 3, 4), (20, 4, 3, 5), (30, 5, 4, 6), (40, 6, 4, 5),
             (40, 10, 8, 10), (25, 2, 1, 3), (60, 5, 5, 7), (15, 3, 6, 4), (35, 8, 2, 9)]
    for seed, (commands, addresses, batch, every) in enumerate(twice(sizes), start=1):
        seeds[f"session-{seed:02d}"] = session(
            "gen_learnbridge.py", "--commands", commands, "--addresses", addresses, "--batch",
            batch, "--show-every", every, "--seed", seed)
    seeds["edge-ports"] = dialogue(
        "2", "10", "2", "-1", "2", INT_MIN, "2", INT_MAX, "2", "x", PAST_MAX, "9", "A", "B", "i",
        *frame(0, "B", "A", "j"), "3", "1", "4", "5", "0")
    seeds["edge-address-width"] = dialogue(
        "2", "1", word(8), word(7), word(9, "D"), word(7, "D"), "info",
        *frame(2, word(7, "D"), word(7), "back"), "3", "1", "5", "0")
    seeds["edge-info-width"] = dialogue(
        "2", "3", "S", "D", word(256, "i"), word(255, "i"), *frame(4, "D", "S", word(255, "j")),
        "4", "3", "5", "0")
    seeds["edge-to-itself"] = dialogue(
        *frame(5, "SELF", "SELF", "loop"), *frame(6, "SELF", "SELF", "moved"), "3", "1", "5",
        "0")
    seeds["edge-flood-and-learn"] = dialogue(
        *[t for p in range(10) for t in frame(p, f"S{p}", "NOBODY", f"f{p}")], "3", "1",
        *[t for p in range(10) for t in frame(9 - p, "S0", f"S{p}", f"g{p}")], "3", "1", "5",
        "6", "-1", "0")
    seeds["edge-latin1"] = dialogue(*frame(1, "\xe8", "\xff\xfe", "\xe0\xe8\xec"),
                                    *frame(2, "\xff\xfe", "\xe8", "x"), "3", "1", "5", "0")
    seeds["edge-end-mid-frame"] = dialogue("2", "3", "SRC", "DST", end="")
    seeds["edge-end-queued"] = dialogue(*frame(3, "A", "B", "waiting"), "4")
    return seeds


# ---- addrbook: 1 add (surname, name, address and profession of 19 bytes, a
# phone of 15), 2 delete and 3 look up (surname and name), 4 and 5 print.
def person(cognome, nome, indirizzo="via", professione="prof", tel="0123"):
    return ["1", cognome, nome, indirizzo, professione, tel]


def addrbook():
    seeds = {}
    # commands, people, every
    sizes = [(5, 2, 2), (12, 3, 4), (20, 4, 5), (30, 5, 6), (40, 6, 5), (40, 10, 10), (25, 2, 3),
             (60, 5, 7), (15, 3, 4), (35, 8, 9)]
    for seed, (commands, people, every) in enumerate(twice(sizes), start=1):
        seeds[f"session-{seed:02d}"] = session(
            "gen_addrbook.py", "--commands", commands, "--people", people, "--print-every", every,
            "--seed", seed)
    seeds["edge-word-widths"] = dialogue(
        "1", word(20), word(19), word(20, "B"), word(19, "B"), word(20, "C"), word(19, "C"),
        word(20, "D"), word(19, "D"), word(16, "9"), word(15, "9"),
        "3", word(19), word(19, "B"), "4", "5", "2", word(19), word(19, "B"), "4", "0")
    seeds["edge-empty-book"] = dialogue("2", "3", "4", "5", "6", "-1", INT_MIN, PAST_MAX, "x", "0")
    seeds["edge-duplicates"] = dialogue(
        *person("Rossi", "Mario", "a"), *person("Rossi", "Mario", "b"), *person("Rossi", "Luca"),
        *person("Ross", "Mario"), *person("Rossia", "Mario"), "5", "2", "Rossi", "Mario", "4",
        "3", "Rossi", "Mario", "2", "Rossi", "Mario", "2", "Rossi", "Mario", "3", "Rossi",
        "Mario", "4", "5", "0")
    seeds["edge-byte-order"] = dialogue(
        *person("a", "x"), *person("B", "x"), *person("\xe8", "x"), *person("Z", "x"),
        *person("A", "x"), *person("\xff", "x"), *person("0", "x"), "4", "5", "2", "\xe8", "x",
        "3", "\xff", "x", "3", "nobody", "x", "4", "0")
    # Surnames that share their first eight bytes, which the book's index
    # tells apart by the whole word only.
    seeds["edge-long-surnames"] = dialogue(
        *person("Rossinelli", "x"), *person("Rossinella", "x"), *person("Rossinel", "y"),
        *person("Rossinelliz", "x"), *person("Rossinella", "z"), "4", "5", "3", "Rossinella",
        "z", "2", "Rossinella", "x", "4", "0")
    seeds["edge-end-mid-add"] = dialogue("1", "Rossi", "Mario", "via", end="")
    seeds["edge-end-mid-delete"] = dialogue(*person("Rossi", "Mario"), "2", "Rossi")
    seeds["edge-end-after-adds"] = dialogue(*person("B", "b"), *person("A", "a"),
                                            *person("C", "c"))
    # The replay: three bytes an operation (even: add, odd: delete; then the
    # surname and the name, each byte & 7 choosing one of eight names).
    seeds["replay-add-delete"] = bytes([0, 3, 3, 0, 4, 3, 0, 3, 3, 1, 3, 3, 0, 1, 0, 1, 3, 3,
                                        1, 3, 3, 1, 3, 3, 0, 7, 7, 1, 7, 7])
    # Twelve additions, more than the replay's book holds, then deletions.
    seeds["replay-full-book"] = bytes(
        sum(([0, i % 8, (i * 3) % 8] for i in range(12)), []) + [1, 0, 0, 1, 1, 3, 0, 2, 6])
    return seeds


# ---- msgsend: start-up (two rows: a source and three destinations of 9
# bytes), then 1 table, 2 message (queue 0-2, a known source, destination,
# a payload word of 255), 3 send, 4 queues.
MSGSEND_START = ["Roma", "r0", "r1", "r2", "Milano", "m0", "m1", "m2"]


def msgsend():
    seeds = {}
    # commands, waiting
    sizes = [(5, 2), (12, 3), (20, 4), (30, 5), (40, 6), (40, 10), (25, 1), (60, 5), (15, 3),
             (35, 8)]
    for seed, (commands, waiting) in enumerate(twice(sizes), start=1):
        seeds[f"session-{seed:02d}"] = session(
            "gen_msgsend.py", "--commands", commands, "--waiting", waiting, "--seed", seed)
    seeds["edge-word-widths"] = dialogue(
        word(10, "R"), word(9, "R"), word(10, "d"), word(9, "d"), "d1", "d2", word(9, "M"), "e0",
        "e1", word(10, "e"), word(9, "e"), "1", "2", "0", word(9, "R"), word(10, "x"),
        word(9, "x"), word(256, "i"), word(255, "i"), "3", "1", "0")
    seeds["edge-queues"] = dialogue(
        *MSGSEND_START, "2", "3", "2", "-1", "2", INT_MIN, "2", "x", PAST_MAX, "2", "Roma", "d",
        "i", "2", "1", "Milano", "d", "j", "2", "0", "Roma", "d", "k", "4", "3", "1", "0")
    seeds["edge-unknown-source"] = dialogue(
        *MSGSEND_START, "2", "1", "Napoli", "roma", "ROMA", "Roma", "d", "i", "3", "1", "0")
    seeds["edge-same-source"] = dialogue(
        "Roma", "a0", "a1", "a2", "Roma", "b0", "b1", "b2", "2", "0", "Roma", "d", "i", "2",
        "2", "Roma", "d", "j", "4", "3", "1", "5", "-1", "0")
    seeds["edge-latin1"] = dialogue("\xe8", "\xe0", "\xec", "\xf2", "\xff", "a", "b", "c", "2",
                                    "1", "\xff", "\xe8", "\xe0\xe8", "3", "1", "0")
    seeds["edge-end-mid-start"] = dialogue("Roma", "r0", "r1", end="")
    seeds["edge-end-mid-message"] = dialogue(*MSGSEND_START, "2", "0", "Roma", "dest", end="")
    seeds["edge-end-queued"] = dialogue(*MSGSEND_START, "2", "0", "Roma", "d", "waiting", "4")
    return seeds


# ---- unitcharge: 1 request (service 1-4, a surname of 19 bytes), 2 charge,
# 3 print the four trees.
def unitcharge():
    seeds = {}
    # commands, subscribers, batch, prints
    sizes = [(5, 2, 2, 2), (12, 3, 3, 3), (20, 4, 3, 4), (30, 5, 4, 4), (40, 6, 4, 5),
             (40, 10, 8, 6), (25, 2, 1, 3), (60, 5, 5, 7), (15, 3, 6, 2), (35, 8, 2, 9)]
    for seed, (commands, subscribers, batch, prints) in enumerate(twice(sizes), start=1):
        seeds[f"session-{seed:02d}"] = session(
            "gen_unitcharge.py", "--commands", commands, "--subscribers", subscribers, "--batch",
            batch, "--prints", prints, "--seed", seed)
    seeds["edge-services"] = dialogue(
        "1", "0", "1", "5", "1", "-1", "1", INT_MIN, "1", INT_MAX, "1", "x", PAST_MAX, "1", "A",
        "1", "2", "B", "1", "3", "C", "1", "4", "D", "3", "2", "3", "0")
    seeds["edge-surname-width"] = dialogue(
        "1", "1", word(20), word(19), "1", "1", word(19), "1", "1", word(18), "1", "1",
        word(19, "B"), "2", "3", "0")
    seeds["edge-byte-order"] = dialogue(
        *[t for name in ["m", "B", "\xe8", "a", "Z", "\xff", "0", "ma", "m", "\xe8"]
          for t in ("1", "3", name)], "2", "3", "0")
    seeds["edge-same-surname"] = dialogue(*("1", "2", "Rossi") * 8, "2", "3",
                                          *("1", "4", "Rossi") * 3, "3", "2", "3", "0")
    seeds["edge-empty-trees"] = dialogue("3", "2", "3", "4", "-1", INT_MIN, "x", "3", "0")
    # Trees printed again and again: output past the console's 64 KB buffer,
    # so that a flush cuts a tree's line in two.
    names = [word(1 + i % 19, chr(ord("A") + i % 26)) + str(i) for i in range(60)]
    seeds["edge-long-output"] = dialogue(
        *[t for i, n in enumerate(names) for t in ("1", 1 + i % 4, n[:19])], "2",
        *["3"] * 20, "0")[:CUT]
    seeds["edge-end-mid-request"] = dialogue("1", "2", end="")
    seeds["edge-end-queued"] = dialogue("1", "1", "Rossi", "1", "4", "Bianchi", "3")
    return seeds


# ---- portpoll (first byte even) and codepoll (first byte odd): 1 output
# list, 2 request, 3 polling. portpoll: queue 1-10, port 0-9, priority, a
# data word of 255; codepoll: queue 1-3, code, product (39), info (254) and
# origin (20).
def queuepoll():
    seeds = {}
    # commands, requests, batch, every
    sizes = [(5, 4, 2, 2), (12, 6, 3, 4), (20, 8, 3, 5), (30, 10, 4, 6), (40, 12, 4, 5),
             (40, 30, 8, 10), (25, 3, 1, 3), (60, 20, 5, 7), (15, 6, 6, 4), (35, 15, 2, 9),
             (30, 10, 3, 4), (45, 12, 4, 6)]
    for seed, (commands, requests, batch, every) in enumerate(twice(sizes), start=1):
        program = ("portpoll", "codepoll")[seed % 2]
        prefix = b"1\n" if program == "codepoll" else b"0\n"
        seeds[f"session-{seed:02d}-{program}"] = (prefix + session(
            "gen_queuepoll.py", "--program", program, "--commands", commands, "--requests",
            requests, "--batch", batch, "--show-every", every, "--seed", seed))[:CUT]
    port = b"0"
    seeds["edge-portpoll-numbers"] = port + dialogue(
        "", "2", "0", "2", "11", "2", INT_MIN, "2", "x", PAST_MAX, "10", "10", "-1", "x", "9",
        INT_MIN, "min", "2", "1", "0", INT_MAX, "max", "2", "1", "0", "-1", "minus", "3", "1",
        "0", "1", "9", "1", "10", "1", "-1", "0")
    seeds["edge-portpoll-data-width"] = port + dialogue(
        "", "2", "5", "5", "3", word(256, "d"), word(255, "d"), "2", "5", "5", "3", "same", "2",
        "6", "5", "3", "same", "3", "1", "5", "0")
    seeds["edge-portpoll-end-mid-request"] = port + dialogue("", "2", "4", "3", end="")
    code = b"1"
    seeds["edge-codepoll-numbers"] = code + dialogue(
        "", "2", "0", "2", "4", "2", "3", INT_MIN, "p", "i", "o", "2", "2", INT_MAX, "p", "i",
        "o", "2", "1", "0", "p", "i", "o", "2", "1", "0", "p", "i", "o", "3", "1", "0")
    seeds["edge-codepoll-word-widths"] = code + dialogue(
        "", "2", "1", "7", word(40, "p"), word(39, "p"), word(255, "i"), word(254, "i"),
        word(21, "o"), word(20, "o"), "3", "1", "0")
    seeds["edge-codepoll-end-mid-request"] = code + dialogue("", "2", "2", "5", "prod", end="")
    seeds["edge-empty"] = port + dialogue("", "1", "3", "1", "4", "-1", "x", "0")
    seeds["edge-only-program-byte"] = b"\x01"
    return seeds


# ---- common_console: the first byte sets the options (1 echo, 2 UTF-8 out,
# 4 UTF-8 in, 8 newline at end); the rest is the input, and, read from its
# end backwards, the script: op % 6 is 0 write the next op / 6 bytes, 1 write
# a text longer than the buffer (from the next byte * 97 on), 2 print (a number
# from the next byte, a word of op / 32 bytes), 3 flush and compare, 4 read a
# number, 5 read a word of at most 7 bytes.
def console_input(options, text, script):
    """`script` in the order it runs: each item a byte, or bytes taken whole."""
    tail = b""
    for item in script:
        tail = (bytes([item]) if isinstance(item, int) else item) + tail
    return bytes([options]) + text.encode("latin-1") + tail


def common_console():
    text = "7 parola -2147483648 2147483648 \xe8\xe0 lunghissima 0 x +3 "
    reads = [4, 5, 4, 4, 5, 5, 4, 4, 4, 3]
    writes = [0 + 6 * 5, b"ABCDE", 3, 1, 0, 3, 1, 200, 2, 77, 2 + 6 * 6, 9, b"parola", 3]
    return {
        "edge-plain": console_input(0, text, reads + writes + reads),
        "edge-echo": console_input(1, text, reads + writes),
        "edge-utf8-out": console_input(2, text + "\xff", writes + [0 + 6 * 2, b"\xe8\n", 3]),
        "edge-utf8-in": console_input(4, "\xc3\xa8 \xe2\x82\xac \xc3 abc ", reads),
        "edge-all-options": console_input(15, text, reads + writes + [0 + 6 * 1, b"x"]),
        "edge-newline-at-end": console_input(8, "", [0 + 6 * 3, b"abc"]),
        "edge-newline-already": console_input(8, "", [0 + 6 * 1, b"\n"]),
        "edge-long-writes": console_input(0, "", [1, 0, 1, 255, 3, 1, 1, 2, 5, 3]),
        "edge-nothing": bytes([0]),
    }


TARGETS = {
    "common_console_fuzz": common_console,
    "tollgate_fuzz": tollgate,
    "callswitch_fuzz": callswitch,
    "procdispatch_fuzz": procdispatch,
    "learnbridge_fuzz": learnbridge,
    "addrbook_fuzz": addrbook,
    "msgsend_fuzz": msgsend,
    "unitcharge_fuzz": unitcharge,
    "queuepoll_fuzz": queuepoll,
}

OWN_PREFIXES = ("session-", "edge-", "replay-")


def main():
    targets = sys.argv[1:] or list(TARGETS)
    for target in targets:
        seeds = TARGETS[target]()
        directory = os.path.join(HERE, "corpus", target)
        os.makedirs(directory, exist_ok=True)
        for name in os.listdir(directory):
            if name.startswith(OWN_PREFIXES) and name not in seeds:
                os.remove(os.path.join(directory, name))
        for name, data in seeds.items():
            assert len(data) <= CUT, (target, name, len(data))
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data)
        total = sum(len(d) for d in seeds.values())
        print(f"{target}: {len(seeds)} seeds, {total:,} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
