#!/usr/bin/env python3
"""Sets the output of gdi_cases from our GDI beside that of another GDI (the
Windows build under Wine), case by case: prints the identical count per
group, the differing pixels of every case that differs, and fails only when a
case differs that the kept list of known differences does not explain.

usage: compare.py OURS THEIRS KNOWN [--show GROUP/NAME ...]
"""
import sys
from collections import OrderedDict


def read_output(path):
    pictures, metrics = OrderedDict(), OrderedDict()
    with open(path, encoding="ascii") as stream:
        lines = stream.read().splitlines()
    i = 0
    while i < len(lines):
        words = lines[i].split(" ", 4)
        if words[0] == "picture":
            group, name, width, height = words[1], words[2], int(words[3]), int(words[4])
            rows = [[int(row[x * 6:x * 6 + 6], 16) for x in range(width)] for row in lines[i + 1:i + 1 + height]]
            pictures[group + "/" + name] = rows
            i += 1 + height
        elif words[0] == "metric":
            key, value = lines[i].split(" ", 4)[3:5]
            metrics.setdefault(words[1] + "/" + words[2], OrderedDict())[key] = value
            i += 1
        else:
            raise SystemExit(f"{path}:{i + 1}: not a record: {lines[i]!r}")
    return pictures, metrics


def read_known(path):
    known = OrderedDict()
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            line = line.strip()
            if line and not line.startswith("#"):
                case, _, reason = line.partition(" ")
                known[case] = reason.strip()
    return known


def differing_pixels(a, b):
    if len(a) != len(b) or any(len(ra) != len(rb) for ra, rb in zip(a, b)):
        return None
    return sum(pa != pb for ra, rb in zip(a, b) for pa, pb in zip(ra, rb))


def picture_text(rows):
    names = {0xFFFFFF: ".", 0x000000: "#", 0xFF0000: "r", 0x0000FF: "b", 0x00A000: "g"}
    others = {}
    out = []
    for row in rows:
        line = ""
        for pixel in row:
            if pixel not in names and pixel not in others:
                others[pixel] = "abcdefhijklmnopqstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[len(others) % 60]
            line += names.get(pixel) or others[pixel]
        out.append(line)
    return out


def show(case, ours, theirs):
    print(f"\n{case}: ours | theirs")
    for left, right in zip(picture_text(ours), picture_text(theirs)):
        print(f"  {left} | {right}")


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    ours_pictures, ours_metrics = read_output(argv[1])
    theirs_pictures, theirs_metrics = read_output(argv[2])
    known = read_known(argv[3])
    to_show = argv[argv.index("--show") + 1:] if "--show" in argv else []

    groups = OrderedDict()
    differing = OrderedDict()
    for case, rows in ours_pictures.items():
        count = differing_pixels(rows, theirs_pictures.get(case, []))
        groups.setdefault(case.split("/")[0], []).append(count == 0)
        if count != 0:
            differing[case] = "size differs" if count is None else f"{count} pixels"
        if case in to_show and case in theirs_pictures:
            show(case, rows, theirs_pictures[case])
    for case, values in ours_metrics.items():
        other = theirs_metrics.get(case, {})
        keys = [k for k in values if values[k] != other.get(k)]
        groups.setdefault(case.split("/")[0], []).append(not keys)
        if keys:
            differing[case] = ", ".join(f"{k} {values[k]} vs {other.get(k)}" for k in keys)

    print(f"{'group':<12} {'cases':>5} {'identical':>9}")
    for group, results in groups.items():
        print(f"{group:<12} {len(results):>5} {sum(results):>9}")
    total = [r for results in groups.values() for r in results]
    print(f"{'all':<12} {len(total):>5} {sum(total):>9}")

    regressions = [case for case in differing if case not in known]
    print("\ndiffering cases (ours vs the other GDI):")
    for case, what in differing.items():
        reason = known.get(case, "NOT IN THE KNOWN LIST")
        print(f"  {case}: {what}\n      {reason}")
    settled = [case for case in known if case not in differing]
    if settled:
        print("\nknown differences that are gone (the list can drop them):")
        for case in settled:
            print(f"  {case}")
    if regressions:
        print(f"\n{len(regressions)} case(s) differ without an explanation: {', '.join(regressions)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
