#!/usr/bin/env python3
"""Writes English-like text for the file benchmarks, the same bytes for the
same arguments: lines of words, "foo" in about a tenth of them, and with
--page-size a form feed after the line that fills each page of that size.

Usage: bench/make_text.py SIZE_BYTES OUTPUT [--page-size BYTES] [--seed N]
"""
import argparse
import random

WORDS = (
    "the of and to in is was that for it with as his on be at by had not are but from or have an they which one "
    "you were her all she there would their we him been has when who will more no if out so said what up its about "
    "into than them can only other new some could time these two may then do first any my now such like our over "
    "man me even most made after also did many before must through back years where much your way well down should "
    "because each just those people how too little state good very make world still own see men work long get here "
    "between both life being under never day same another know while last might us great old year off come since "
    "against go came right used take three editor page buffer search file line text command register pointer"
).split()
POOL_SIZE = 65536


def pool_of_lines(rng):
    lines = []
    for _ in range(POOL_SIZE):
        words = rng.choices(WORDS, k=rng.randint(3, 16))
        if rng.random() < 0.1:
            words.insert(rng.randrange(1, len(words) + 1), "foo")
        line = " ".join(words)
        lines.append((line[0].upper() + line[1:] + ".\n").encode())
    return lines


def write_text(out, size, page_size, rng):
    lines = pool_of_lines(rng)
    written = 0
    page = 0
    while written < size:
        chunk = bytearray()
        for line in rng.choices(lines, k=4096):
            chunk += line
            page += len(line)
            if page_size and page >= page_size:
                chunk += b"\f"
                page = 0
        chunk = chunk[: size - written]
        out.write(chunk)
        written += len(chunk)


def main():
    parser = argparse.ArgumentParser(description="English-like text for the file benchmarks")
    parser.add_argument("size", type=int)
    parser.add_argument("output")
    parser.add_argument("--page-size", type=int, default=0)
    parser.add_argument("--seed", type=int, default=8)
    args = parser.parse_args()
    with open(args.output, "wb") as out:
        write_text(out, args.size, args.page_size, random.Random(args.seed))


if __name__ == "__main__":
    main()
