#!/usr/bin/env python3
"""Writes the keys of every end-to-end case, and a few file sessions on the
fuzzer's own seed files (a, b, x.c, a.txt, c.vin), as two fuzzer seeds each:
once as command strings and once as the text of a macro."""
import pathlib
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
            out.append(ESCAPES.get(field[i + 1], ord(field[i + 1])))
            i += 2
            continue
        out.extend(field[i].encode("latin-1"))
        i += 1
    return bytes(out)


SESSIONS = [
    r"EBa\eY<FNfoo\ebar\e;>EX\e\e",
    r"ERx.c\eYAZ=:Nfoo\e=\e\e",
    r"EBx.c\eEWb\eYA<:FNfoo\eF\e;>EC\e\e",
    r"ERb\eEWc\eY<:N\x00\e;>EF\e\e",
    r"EQAa\eE%Ab\eERb\eY^E=^N=EX\e\e",
    r"ERa\eEWa\eY:_foo\e=2ED:_foo\e=:E_foo\e=EK\e\e",
    r"EBa.txt\eIabc\e-1^EPEWx.bak\eEC\e\e",
]


def write_seeds(corpus, count, keys):
    for form in (b"\x00", b"\x01"):
        (corpus / f"seed-{count:05d}").write_bytes(form + keys)
        count += 1
    return count


def main(tests, corpus):
    corpus.mkdir(parents=True, exist_ok=True)
    count = 0
    for table in sorted(tests.rglob("*.cases")):
        keys = None
        for line in table.read_text(encoding="latin-1").splitlines() + ["case:"]:
            if line.startswith("case:"):
                if keys:
                    count = write_seeds(corpus, count, keys)
                keys = b""
            elif line.startswith("in:") and keys is not None:
                value = line[3:]
                keys += decode(value[1:] if value.startswith(" ") else value)
    for session in SESSIONS:
        count = write_seeds(corpus, count, decode(session))
    print(f"{count} seeds in {corpus}")


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
