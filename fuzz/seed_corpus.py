#!/usr/bin/env python3
"""Writes the keys of every end-to-end case as two fuzzer seeds: once as
command strings and once as the text of a macro."""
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


def main(tests, corpus):
    corpus.mkdir(parents=True, exist_ok=True)
    count = 0
    for table in sorted(tests.rglob("*.cases")):
        keys = None
        for line in table.read_text(encoding="latin-1").splitlines() + ["case:"]:
            if line.startswith("case:"):
                if keys:
                    for form in (b"\x00", b"\x01"):
                        (corpus / f"seed-{count:05d}").write_bytes(form + keys)
                        count += 1
                keys = b""
            elif line.startswith("in:") and keys is not None:
                value = line[3:]
                keys += decode(value[1:] if value.startswith(" ") else value)
    print(f"{count} seeds in {corpus}")


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
