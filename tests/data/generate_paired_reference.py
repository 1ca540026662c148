#!/usr/bin/env python3
"""Writes paired_reference.jsonl: every measure of the paired analysis of two
binary tests on the same people, for a table of cases, computed with mpmath at
50 significant digits from the published formulas, written here afresh.

Sources of the formulas:
  Wilson and exact intervals   Newcombe (1998a), Stat Med 17:857 (methods 3 and 5)
  paired difference interval   Newcombe (1998b), Stat Med 17:2635, method 10: the Wilson
                               limits of both proportions combined with the correlation phi,
                               its ad - bc brought n/2 nearer 0 where positive, not past it
  McNemar's test               chi-square without continuity correction; exact conditional
                               binomial p and its mid-p (Fagerland, Lydersen and Laake 2013)
  relative sensitivity         log interval, var = (b + c) / ((a + b)(a + c)) (Alonzo, Pepe and
                               Moskowitz 2002)
  relative predictive values   Moskowitz and Pepe (2006), Clin Trials 3:272: the delta method
                               on the multinomial of the eight cells (the sample's base rate),
                               or of each group at a given base rate with Bayes' rule
  kappa                        Cohen (1960)

The relative predictive values' variance is found here as g' S g, with S the
multinomial covariance matrix (diag(p) - p p')/n and g the gradient of the log
ratio by mpmath's numerical differentiation: another route than the program's
closed form in counts.

Boundary rule: 0.5 is added to every cell of a ratio's table where the counts
as they are give it no spread or an infinite one; an estimate of 0 closes its
interval at 0 and an infinite one leaves it open above ("inf"); every interval
holds its estimate.

Each line is one JSON object: the case's name, its counts (with: both, A only,
B only, neither; without: the same), options and the expected value of every
field as a decimal string of 25 significant digits, or null where absent.

Run with a Python that has mpmath (Debian's python3-mpmath):
    python3 tests/data/generate_paired_reference.py
"""
import json
from pathlib import Path

from mpmath import mp, mpf

# The single proportion's intervals, as the 2×2 reference writes them.
from generate_analysis_reference import clopper_pearson, wilson

mp.dps = 50


def z_two_sided(confidence):
    return -mp.sqrt(2) * mp.erfinv(2 * ((1 - confidence) / 2) - 1)


def newcombe10(a, b, c, d, z):
    n = a + b + c + d
    p1, p2 = (a + b) / n, (a + c) / n
    l2, u2 = wilson(a + b, n, z)
    l3, u3 = wilson(a + c, n, z)
    margins = (a + b) * (c + d) * (a + c) * (b + d)
    phi = mpf(0)
    if margins > 0:
        cross = a * d - b * c
        corrected = max(cross - n / 2, 0) if cross > 0 else cross
        phi = corrected / mp.sqrt(margins)
    dl2, du2, dl3, du3 = p1 - l2, u2 - p1, p2 - l3, u3 - p2
    delta = mp.sqrt(dl2 ** 2 - 2 * phi * dl2 * du3 + du3 ** 2)
    epsilon = mp.sqrt(du2 ** 2 - 2 * phi * du2 * dl3 + dl3 ** 2)
    theta = (b - c) / n
    return [max(mpf(-1), theta - delta), min(mpf(1), theta + epsilon)]


def mcnemar(b, c):
    n = b + c
    if n == 0:
        return {"chi_square": mpf(0), "p": mpf(1), "exact_p": mpf(1), "mid_p": mpf(1)}
    chi = mpf(b - c) ** 2 / n
    p = mp.erfc(mp.sqrt(chi / 2))  # the upper tail of chi-square on 1 df
    k = min(b, c)
    terms = [mp.binomial(n, i) / mpf(2) ** n for i in range(int(k) + 1)]
    at_most = sum(terms)
    return {"chi_square": chi, "p": p, "exact_p": min(mpf(1), 2 * at_most),
            "mid_p": min(mpf(1), 2 * at_most - terms[-1])}


def relative_proportion(a, b, c, z):
    first, second = a + b, a + c
    if first == 0 and second == 0:
        return None, None
    value = mp.inf if second == 0 else mpf(first) / second
    add = mpf("0.5") if (b + c == 0 or first == 0 or second == 0) else 0
    A, B, C = a + add, b + add, c + add
    centre = mp.log((A + B) / (A + C))
    spread = z * mp.sqrt((B + C) / ((A + B) * (A + C)))
    low, high = mp.exp(centre - spread), mp.exp(centre + spread)
    if first == 0:
        low = mpf(0)
    if second == 0:
        high = mp.inf
    return value, [min(low, value), max(high, value)]


def predictive(cells, positive, base_rate):
    """PPV (or NPV) of A and B from the eight cells: with (both, A only, B only,
    neither positive) then without, as proportions or counts."""
    w, o = cells[:4], cells[4:]
    if not positive:  # count negative results; the right group is those without
        turn = lambda g: [g[3], g[2], g[1], g[0]]
        right, wrong = turn(o), turn(w)
    else:
        right, wrong = w, o
    if base_rate is None:
        ra, rb = right[0] + right[1], right[0] + right[2]
        aa, ab = ra + wrong[0] + wrong[1], rb + wrong[0] + wrong[2]
        return (ra / aa if aa > 0 else None), (rb / ab if ab > 0 else None)
    prior = base_rate if positive else 1 - base_rate
    nr, nw = sum(right), sum(wrong)
    sa, sb = (right[0] + right[1]) / nr, (right[0] + right[2]) / nr
    fa, fb = (wrong[0] + wrong[1]) / nw, (wrong[0] + wrong[2]) / nw
    qa, qb = prior * sa + (1 - prior) * fa, prior * sb + (1 - prior) * fb
    return (prior * sa / qa if qa > 0 else None), (prior * sb / qb if qb > 0 else None)


def log_ratio_variance(cells, positive, base_rate):
    """g' S g over the multinomial(s), the gradient by numerical differentiation."""
    cells = [mpf(x) for x in cells]

    def log_ratio(props, index, step):
        shifted = list(props)
        shifted[index] += step
        a, b = predictive(shifted, positive, base_rate)
        return mp.log(a / b)

    def variance_of(group_indices, props):
        n = sum(cells[i] for i in group_indices)
        p = {i: cells[i] / n for i in group_indices}
        grad = {i: mp.diff(lambda t: log_ratio(props, i, t), 0) for i in group_indices}
        total = sum(p[i] * grad[i] ** 2 for i in group_indices) - sum(p[i] * grad[i] for i in group_indices) ** 2
        return total / n

    if base_rate is None:
        total = sum(cells)
        props = [x / total for x in cells]
        return variance_of(range(8), props)
    nw, no = sum(cells[:4]), sum(cells[4:])
    props = [x / nw for x in cells[:4]] + [x / no for x in cells[4:]]
    return variance_of(range(4), props) + variance_of(range(4, 8), props)


def relative_predictive(cells, positive, base_rate, z):
    a, b = predictive([mpf(x) for x in cells], positive, base_rate)
    if a is None or b is None or (a == 0 and b == 0):
        return None, None
    value = mp.inf if b == 0 else a / b
    used = cells
    variance = None
    if a > 0 and b > 0:
        try:
            variance = log_ratio_variance(cells, positive, base_rate)
        except (ZeroDivisionError, ValueError):
            variance = None
    if variance is None or not (variance > mpf(10) ** -40):
        adjusted = [x + mpf("0.5") for x in cells]
        aa, ab = predictive(adjusted, positive, base_rate)
        if aa and ab and aa > 0 and ab > 0:
            v = log_ratio_variance(adjusted, positive, base_rate)
            if v > mpf(10) ** -40:
                a, b, variance = aa, ab, v
    if variance is None or not (a > 0 and b > 0):
        low = high = value
    else:
        centre = mp.log(a / b)
        spread = z * mp.sqrt(max(variance, 0))
        low, high = mp.exp(centre - spread), mp.exp(centre + spread)
    pa, pb = predictive([mpf(x) for x in cells], positive, base_rate)
    if pa == 0:
        low = mpf(0)
    if pb == 0:
        high = mp.inf
    return value, [min(low, value), max(high, value)]


def kappa(n11, n10, n01, n00):
    n = n11 + n10 + n01 + n00
    pa, pb = mpf(n11 + n10) / n, mpf(n11 + n01) / n
    disagreement = pa * (1 - pb) + (1 - pa) * pb
    if disagreement == 0:
        return None
    return (mpf(n11 + n00) / n - (1 - disagreement)) / disagreement


def analyse(with_, without, confidence="0.95", interval="wilson", base_rate=None):
    confidence = mpf(confidence)
    base = None if base_rate is None else mpf(base_rate)
    z = z_two_sided(confidence)
    out = {}
    nw, no = sum(with_), sum(without)

    def proportion(x, n):
        return clopper_pearson(x, n, confidence) if interval == "exact" else wilson(mpf(x), mpf(n), z)

    def paired(group, prefix, successes):
        a, b, c, d = successes
        n = a + b + c + d
        out[prefix + "_a"] = mpf(a + b) / n
        out[prefix + "_a_ci"] = proportion(a + b, n)
        out[prefix + "_b"] = mpf(a + c) / n
        out[prefix + "_b_ci"] = proportion(a + c, n)
        out[prefix + "_difference"] = mpf(b - c) / n
        out[prefix + "_difference_ci"] = newcombe10(mpf(a), mpf(b), mpf(c), mpf(d), z)
        out["mcnemar_" + prefix] = mcnemar(b, c)
        value, ci = relative_proportion(a, b, c, z)
        out["relative_" + prefix] = value
        out["relative_" + prefix + "_ci"] = ci

    for prefix in ("sensitivity", "specificity"):
        for key in ("_a", "_a_ci", "_b", "_b_ci", "_difference", "_difference_ci"):
            out[prefix + key] = None
        out["mcnemar_" + prefix] = None
        out["relative_" + prefix] = None
        out["relative_" + prefix + "_ci"] = None
    if nw > 0:
        paired(with_, "sensitivity", with_)
    if no > 0:
        paired(without, "specificity", [without[3], without[2], without[1], without[0]])
    cells = list(with_) + list(without)
    for key, positive in (("relative_ppv", True), ("relative_npv", False)):
        value = ci = None
        if base is None or (nw > 0 and no > 0):
            value, ci = relative_predictive(cells, positive, base, z)
        out[key], out[key + "_ci"] = value, ci
    out["kappa"] = kappa(*[with_[i] + without[i] for i in range(4)])
    out["base_rate"] = base if base is not None else mpf(nw) / (nw + no)
    return out


def text(value):
    if value is None:
        return None
    if isinstance(value, list):
        return [text(v) for v in value]
    if isinstance(value, dict):
        return {k: text(v) for k, v in value.items()}
    if value == mp.inf:
        return "inf"
    return mp.nstr(value, 25, strip_zeros=False) if value != 0 else "0"


CASES = [
    # name, with (both, A only, B only, neither positive), without, options
    ("typical", (36, 12, 2, 0), (1, 3, 6, 40), {}),
    ("larger", (120, 30, 14, 36), (12, 25, 40, 723), {}),
    ("given base rate", (120, 30, 14, 36), (12, 25, 40, 723), {"base_rate": "0.05"}),
    ("exact intervals, 90 %", (44, 5, 9, 2), (3, 4, 2, 91), {"interval": "exact", "confidence": "0.9"}),
    ("tests always agree", (30, 0, 0, 10), (4, 0, 0, 56), {}),
    ("B never positive with the condition", (0, 9, 0, 11), (0, 2, 0, 38), {}),
    ("A never positive with the condition", (0, 0, 7, 13), (1, 0, 3, 36), {}),
    ("neither ever positive with the condition", (0, 0, 0, 20), (0, 1, 2, 37), {}),
    ("both always positive without", (10, 2, 3, 5), (40, 0, 0, 0), {}),
    ("no one without the condition", (10, 2, 3, 5), (0, 0, 0, 0), {}),
    ("no one with the condition", (0, 0, 0, 0), (2, 3, 1, 44), {}),
    ("base rate 1", (10, 2, 3, 5), (4, 3, 2, 41), {"base_rate": "1"}),
    ("base rate 0", (10, 2, 3, 5), (4, 3, 2, 41), {"base_rate": "0"}),
    ("one discordant pair each way", (5, 1, 1, 3), (0, 1, 1, 8), {}),
    ("every test always positive", (10, 0, 0, 0), (10, 0, 0, 0), {}),
    ("large counts", (712345, 4321, 3210, 28765), (2345, 6543, 5432, 4123456), {"confidence": "0.99"}),
    # Counts where products of cells lose digits in doubles: kappa's ad - bc
    # and the delta method's sums cancel unless kept exact.
    ("counts of 10^12", (10**12, 2 * 10**5, 10**5, 3 * 10**11), (2 * 10**11, 10**5, 3 * 10**5, 10**12), {}),
    ("counts near 2^53", (2**51, 3, 5, 2**50), (2**50, 7, 2, 2**51 + 1), {}),
]


def main():
    lines = []
    for name, with_, without, options in CASES:
        expect = analyse(with_, without, **options)
        record = {"name": name, "with": list(with_), "without": list(without)}
        record.update(options)
        record["expect"] = {k: text(v) for k, v in expect.items()}
        lines.append(json.dumps(record, ensure_ascii=False))
    Path(__file__).with_name("paired_reference.jsonl").write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
