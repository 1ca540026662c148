#!/usr/bin/python3
"""Writes normal_quantile_reference.txt: standard normal quantiles computed
with mpmath at 60 significant digits, for checking the program's quantile.

Each line: the probability and the correctly rounded double of its quantile,
both as hexadecimal floats (Python's float.hex without the "0x"), then the
quantile to 30 significant digits for people to read.

Run with Debian's python3 and python3-mpmath:
    /usr/bin/python3 tests/data/generate_normal_quantile_reference.py
"""
import math
import random
import statistics
import sys
from pathlib import Path

import mpmath
from mpmath import mp, mpf

mp.dps = 60


def lower_quantile(p):
    """The quantile of a probability p in (0, 0.5], by Newton's method on log(Phi)."""
    p = mpf(p)
    if p == mpf("0.5"):
        return mpf(0)
    if p > mpf("1e-10"):
        x = mpf(statistics.NormalDist().inv_cdf(float(p)))
    else:
        x = -mp.sqrt(2 * mp.log(1 / p))  # a rough start in the far tail
    target = mp.log(p)
    for _ in range(200):
        cdf = mp.ncdf(x)
        step = (mp.log(cdf) - target) * cdf / mp.npdf(x)
        x -= step
        if abs(step) < mpf(10) ** -55 * max(1, abs(x)):
            break
    else:
        raise RuntimeError(f"no convergence at p={p}")
    return x


def quantile(p):
    if p <= 0.5:
        return lower_quantile(p)
    return -lower_quantile(mpf(1) - mpf(p))  # 1 - p is exact here


def hexfloat(x):
    return x.hex().replace("0x", "")


def correctly_rounded(x):
    return float(mp.nstr(x, 45, strip_zeros=False))


def points():
    rng = random.Random(20121110)
    values = set()
    values.update(round(k / 100, 2) for k in range(1, 100))  # two-decimal rates
    values.update(round(k / 1000, 3) for k in range(1, 1000))  # three-decimal rates
    values.update(rng.random() for _ in range(5000))  # uniform
    values.update(10 ** rng.uniform(-300, -1) for _ in range(4000))  # lower tail
    values.update(1 - 10 ** -rng.uniform(1, 16) for _ in range(3500))  # upper tail
    values.update(
        [
            5e-324,
            sys.float_info.min,
            1e-300,
            1e-100,
            0.5,
            math.nextafter(0.5, 0),
            math.nextafter(0.5, 1),
            1 - 1e-16,
            math.nextafter(1.0, 0),
        ]
    )
    return sorted(v for v in values if 0 < v < 1)


def main():
    out = Path(__file__).with_name("normal_quantile_reference.txt")
    lines = []
    for p in points():
        z = quantile(p)
        lines.append(f"{hexfloat(p)} {hexfloat(correctly_rounded(z))} {mp.nstr(z, 30)}")
    out.write_text("# p  quantile(p) correctly rounded  quantile to 30 digits; hexadecimal floats\n" + "\n".join(lines) + "\n")
    print(f"{len(lines)} points written to {out}")


if __name__ == "__main__":
    main()
