#!/usr/bin/env python3
"""Writes a file of calculator lines for timing plotvane-calc on a mix like a generated batch.

About half the lines fail (brackets, division by zero, refused neighbours, domain errors,
malformed numbers, an overflow now and then), a few percent have results of 10^1000 and beyond,
the rest are ordinary arithmetic with functions. The same seed always gives the same file.

    bench/calc-mix.py [--lines N] [--seed S] [--huge FRACTION] [--failing FRACTION] > mix.txt
    /usr/bin/time -f '%U %S' build/release/plotvane-calc -p 6 < mix.txt > /dev/null 2>&1
"""

import argparse
import random

FUNCTIONS = ["SIN", "COS", "ATG", "SQRT", "LN", "LG", "EXP", "ABS", "INT", "FRAC", "SQR"]


def number(rng):
    kind = rng.random()
    if kind < 0.4:
        return str(rng.randint(1, 999))
    if kind < 0.8:
        return f"{rng.uniform(0, 100):.{rng.randint(1, 6)}f}"
    return rng.choice(["PI", "E"])


def term(rng, depth=0):
    kind = rng.random()
    if depth < 2 and kind < 0.35:
        arg = term(rng, depth + 1)
        name = rng.choice(FUNCTIONS)
        if name in ("SQRT", "LN", "LG"):
            arg = f"ABS({arg})+1"
        elif name == "EXP":
            arg = f"{rng.uniform(0, 5):.3f}"
        return f"{name}({arg})"
    if depth < 2 and kind < 0.5:
        return f"({expression(rng, depth + 1)})"
    return number(rng)


def expression(rng, depth=0):
    text = term(rng, depth)
    for _ in range(rng.randint(1, 4 - depth)):
        text += rng.choice(["+", "-", "*", "/", "*", "+"]) + term(rng, depth)
    return text


def huge(rng):
    forms = [
        lambda: f"10^{rng.randint(1000, 4900)}*{rng.uniform(1, 9):.4f}",
        lambda: f"2^{rng.randint(3400, 16000)}/{rng.randint(3, 99)}",
        lambda: f"EXP({rng.randint(2400, 11000)})",
        lambda: f"-({rng.uniform(1.1, 9.9):.2f}^{rng.randint(1500, 4000)})",
        lambda: f"{rng.randint(2, 9)}^{rng.randint(1200, 4800)}*SIN({rng.uniform(0.1, 1.5):.2f})",
    ]
    return rng.choice(forms)()


def failing(rng):
    forms = [
        lambda: "(" + expression(rng),                     # brackets
        lambda: expression(rng) + "/0",                    # division by zero
        lambda: f"{rng.randint(2, 99)}({expression(rng)})",  # refused neighbours
        lambda: f"SQRT(-{number(rng)})",                   # domain
        lambda: f"LN(0)*{number(rng)}",
        lambda: f"ASIN({rng.randint(2, 9)})",
        lambda: f"{rng.randint(1, 9)}..{rng.randint(1, 9)}+1",  # malformed number
        lambda: expression(rng) + "+",                     # operand missing
        lambda: f"{rng.randint(1, 99)} {rng.randint(1, 99)}",  # number broken by a space
        lambda: f"PI{rng.randint(1, 9)}",                  # joined to a constant
        lambda: "10^4000*10^4000",                         # overflow
    ]
    weights = [10, 10, 10, 8, 5, 5, 5, 8, 5, 5, 1]
    return rng.choices(forms, weights)[0]()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lines", type=int, default=200_000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--huge", type=float, default=0.03)
    parser.add_argument("--failing", type=float, default=0.5)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    out = []
    for _ in range(args.lines):
        r = rng.random()
        if r < args.failing:
            out.append(failing(rng))
        elif r < args.failing + args.huge:
            out.append(huge(rng))
        else:
            out.append(expression(rng))
    print("\n".join(out))


if __name__ == "__main__":
    main()
