#!/usr/bin/env python3
"""Writes fuzzer seeds from the end-to-end case tables.

    seed_corpus.py [--target TARGET] TESTS CORPUS

commands (the default): the keys of every case, and a few file sessions on
the fuzzer's own seed files (a, b, x.c, a.txt, c.vin), as two seeds each:
once as command strings and once as the text of a macro.
file_commands: the file and page commands of every case's keys, in the
target's encoding (file_command_program.cpp), once without and once with a
failing file call.
file_contents: the contents of every file a case writes (up to 4 KB), once
for each way through the commands, with EZ 0 and 128.
command_line: the arguments and variables of every case that gives them,
pieces split by NUL, once without and once with a failing file call."""
import argparse
import pathlib
import re
import sys

ESCAPES = {"e": 27, "r": 13, "n": 10, "t": 9, "\\": 92}


def decode(field):
    out, i = bytearray(), 0
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field):
            if field[i + 1] == "x":
                out.append(int(field[i + 2:i + 4], 16))
                i += 4
                continue
            if field[i + 1] == "{" and out:
                end = field.index("}", i)
                out.extend(out[-1:] * int(field[i + 2:end]))
                i = end + 1
                continue
            out.append(ESCAPES.get(field[i + 1], ord(field[i + 1])))
            i += 2
            continue
        out.extend(field[i].encode("latin-1"))
        i += 1
    return bytes(out)


def read_cases(tests):
    """Yields each case as a dict of its fields, every field a list of values."""
    for table in sorted(tests.rglob("*.cases")):
        case = None
        for line in table.read_text(encoding="latin-1").splitlines() + ["case:"]:
            key, _, value = line.partition(":")
            if key == "case":
                if case:
                    yield case
                case = {}
            elif case is not None and key in ("in", "args", "env", "file"):
                case.setdefault(key, []).append(value[1:] if value.startswith(" ") else value)


def keys_of(case):
    return b"".join(decode(v) for v in case.get("in", []))


SESSIONS = [
    r"EBa\eY<FNfoo\ebar\e;>EX\e\e",
    r"ERx.c\eYAZ=:Nfoo\e=\e\e",
    r"EBx.c\eEWb\eYA<:FNfoo\eF\e;>EC\e\e",
    r"ERb\eEWc\eY<:N\x00\e;>EF\e\e",
    r"EQAa\eE%Ab\eERb\eY^E=^N=EX\e\e",
    r"ERa\eEWa\eY:_foo\e=2ED:_foo\e=:E_foo\e=EK\e\e",
    r"EBa.txt\eIabc\e-1^EPEWx.bak\eEC\e\e",
]


def command_seeds(tests):
    sessions = [decode(s) for s in SESSIONS]
    for keys in [keys_of(c) for c in read_cases(tests)] + sessions:
        if keys:
            yield b"\x00" + keys
            yield b"\x01" + keys


# The encoding of file_command_program.cpp: each command as its number and
# the operand bytes it reads (a name index, a colon choice, a number index
# or a text choice); 40 ends a command string.
OPERANDS = {b"EB": (0, 2), b"EW": (1, 2), b"ER": (2, 2), b"EP": (4, 0), b"EA": (5, 0), b"EF": (6, 0),
            b"EK": (7, 0), b"EC": (8, 0), b"EQ": (10, 2), b"E%": (11, 3), b"EI": (12, 0), b"EN": (13, 2),
            b"Y": (14, 0), b"EY": (15, 1), b"A": (16, 1), b"P": (18, 1), b"PW": (20, 1), b"N": (22, 2),
            b"_": (23, 2), b"FN": (24, 3), b"I": (28, 1), b"J": (29, 1), b"L": (30, 1), b"K": (31, 1),
            b"D": (33, 1), b"S": (34, 2), b"G": (38, 1)}
TOKEN = re.compile(rb"E[BWRQ%PAFKCXINY]|PW|FN|\x1b\x1b|[YAPN_IJLKDSG]")


def file_command_bytes(keys):
    out = bytearray()
    for token in TOKEN.findall(keys):
        if token == b"\x1b\x1b":
            out.append(40)
        elif token == b"EX":
            out += bytes([9, 1])
        else:
            op, operands = OPERANDS[token]
            out += bytes([op] + [len(out) % 6] + [1] * (operands - 1) if operands else [op])
    return bytes(out)


def file_command_seeds(tests):
    for keys in [keys_of(c) for c in read_cases(tests)] + [decode(s) for s in SESSIONS]:
        program = file_command_bytes(keys)
        if program:
            yield b"\x00" + program
            yield b"\x85" + program


ROUND_TRIPS = 6
LONGEST_CONTENTS = 4096


def file_content_seeds(tests):
    contents = {b"", b"\f", b"a\fb\n\f\f", b"x\r\ny\x0bz"}
    for case in read_cases(tests):
        for value in case.get("file", []):
            contents.add(decode(value.partition("=")[2]))
    for bytes_ in sorted(c for c in contents if len(c) <= LONGEST_CONTENTS):
        for trip in range(ROUND_TRIPS):
            for ez in (b"\x00\x00", b"\x80\x00"):
                yield bytes([trip]) + ez + bytes_


def command_line_seeds(tests):
    for case in read_cases(tests):
        if "args" not in case and "env" not in case:
            continue
        words = [decode(w) for a in case.get("args", []) for w in a.split()]
        variables = [decode(v) for v in case.get("env", []) if v.startswith("VIN")]
        line = b"\x00".join(words + variables)
        yield b"\x00" + line
        yield b"\x28" + line


TARGETS = {"commands": command_seeds, "file_commands": file_command_seeds,
           "file_contents": file_content_seeds, "command_line": command_line_seeds}


def main(arguments):
    summary, _, targets = __doc__.split("\n\n", 2)
    parser = argparse.ArgumentParser(description=f"{summary}\n\n{targets}",
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--target", choices=TARGETS, default="commands",
                        help="the fuzz target the seeds are for (default: commands)")
    parser.add_argument("tests", type=pathlib.Path, help="the folder of the case tables")
    parser.add_argument("corpus", type=pathlib.Path, help="the folder the seeds are written into")
    options = parser.parse_args(arguments)
    target, tests, corpus = options.target, options.tests, options.corpus
    corpus.mkdir(parents=True, exist_ok=True)
    count = 0
    for seed in dict.fromkeys(TARGETS[target](tests)):
        (corpus / f"seed-{count:05d}").write_bytes(seed)
        count += 1
    print(f"{count} seeds in {corpus}")


if __name__ == "__main__":
    main(sys.argv[1:])
