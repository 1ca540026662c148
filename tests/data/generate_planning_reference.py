#!/usr/bin/env python3
"""Writes planning_reference.jsonl: the answers of every plan for a table of
cases, computed with mpmath at 50 significant digits from the published
formulas, written here afresh.

  sensitivity, specificity  Buderer (1996), Acad Emerg Med 3:895: n = z^2 P(1 - P) / W^2,
                            N = n / B (or n / (1 - B)); Clopper-Pearson at the expected count
  auc                       Obuchowski and McClish (1997), Stat Med 16:1529: the binormal
                            variance with b = 1; Hanley and McNeil (1982), Radiology 143:29,
                            and (1983) Radiology 148:839 for two correlated areas
  d-prime                   the standard error of d' (Gourevitch and Galanter 1967) at
                            H = Phi(d'/2 - c), F = Phi(-d'/2 - c)
  design                    the exact one-sided binomial test against chance: every
                            binomial term summed at 50 digits, the fewest trials found by
                            trying every n from 1 up (another route than the program's
                            search from the randomised test's bound)
  paired                    Connor (1987), Biometrics 43:207

Pc(d') of the designs: 2-AFC Phi(d'/sqrt 2); m-AFC, triangle and tetrad by
mpmath's quadrature of their integrals (Green and Swets 1966; Frijters 1979;
Ennis et al. 1998); duo-trio and ABX in closed form (Ennis 1993; Macmillan and
Creelman 2005); same-different (independent observations) Phi(d'/2)^2 + Phi(-d'/2)^2.

Run with a Python that has mpmath (Debian's python3-mpmath):
    python3 tests/data/generate_planning_reference.py
"""
import json
from pathlib import Path

from mpmath import mp, mpf

from generate_analysis_reference import clopper_pearson

mp.dps = 50
Phi = mp.ncdf


def quantile(p):
    return mp.sqrt(2) * mp.erfinv(2 * p - 1)


def ceil_count(x):
    return int(mp.ceil(x - abs(x) * mpf(10) ** -30))


def z_alpha(alpha, two_sided):
    return quantile(1 - (alpha / 2 if two_sided else alpha))


def text(value):
    if value is None:
        return None
    if isinstance(value, int):
        return value
    if isinstance(value, str):
        return value
    return mp.nstr(value, 25, strip_zeros=False) if value != 0 else "0"


def proportion(specificity, expected, half_width, base_rate=None, confidence="0.95"):
    p, w, conf = mpf(expected), mpf(half_width), mpf(confidence)
    z = quantile(1 - (1 - conf) / 2)
    raw = z * z * p * (1 - p) / (w * w)
    group = max(1, ceil_count(raw))
    x = int(mp.floor(p * group + mpf("0.5")))
    low, high = clopper_pearson(x, group, conf)
    out = {("n_without_condition" if specificity else "n_with_condition"): group,
           "exact_ci_low": low, "exact_ci_high": high, "exact_half_width": (high - low) / 2, "n": None}
    if base_rate is not None:
        share = 1 - mpf(base_rate) if specificity else mpf(base_rate)
        out["n"] = max(group, ceil_count(raw / share))
    return out


def binormal(area):
    a = mp.sqrt(2) * quantile(area)
    height = mp.exp(-a * a / 4)
    return a, height / mp.sqrt(4 * mp.pi), -height * a / mp.sqrt(2 * mp.pi * 8)


def ob_var(area, kappa):
    a, f, g = binormal(area)
    return f * f * (1 + 1 / kappa + a * a / 2) + g * g * (1 + kappa) / (2 * kappa)


def ob_cov(a1, a2, r, kappa):
    x1, f1, g1 = binormal(a1)
    x2, f2, g2 = binormal(a2)
    return (f1 * f2 * (r + r / kappa + r * r * x1 * x2 / 2) + g1 * g2 * (r * r + kappa * r * r) / (2 * kappa)
            + f1 * g2 * r * r * x1 / 2 + f2 * g1 * r * r * x2 / 2)


def hm_var(area, n1, n0):
    q1, q2 = area / (2 - area), 2 * area * area / (1 + area)
    return (area * (1 - area) + (n1 - 1) * (q1 - area * area) + (n0 - 1) * (q2 - area * area)) / (n1 * n0)


def auc_variances(auc, auc_b, r, variance, n1, n0):
    if variance == "obuchowski-mcclish":
        kappa = n0 / n1
        if auc_b is None:
            return ob_var(mpf("0.5"), kappa) / n1, ob_var(auc, kappa) / n1
        v1, v2, c = ob_var(auc, kappa), ob_var(auc_b, kappa), ob_cov(auc, auc_b, r, kappa)
        return (2 * v1 - 2 * c) / n1, (v1 + v2 - 2 * c) / n1
    v1 = hm_var(auc, n1, n0)
    if auc_b is None:
        return hm_var(mpf("0.5"), n1, n0), v1
    v2 = hm_var(auc_b, n1, n0)
    return 2 * v1 * (1 - r), v1 + v2 - 2 * r * mp.sqrt(v1 * v2)


def auc_plan(auc, power=None, n=None, auc_b=None, correlation="0", alpha="0.05", ratio="1", two_sided=True,
             variance="obuchowski-mcclish"):
    A, B = mpf(auc), (None if auc_b is None else mpf(auc_b))
    r, al, k = mpf(correlation), mpf(alpha), mpf(ratio)
    za = z_alpha(al, two_sided)
    gap = abs(A - (mpf("0.5") if B is None else B))

    def power_at(n1, n0):
        v0, va = auc_variances(A, B, r, variance, n1, n0)
        return Phi((gap - za * mp.sqrt(v0)) / mp.sqrt(va))

    if power is not None:
        target = mpf(power)
        # The smallest real n1 whose power is the target, by bisection on the power itself.
        lo, hi = mpf(1) / 10**6, mpf(1)
        while power_at(hi, k * hi) < target:
            hi *= 2
        for _ in range(300):
            mid = (lo + hi) / 2
            if power_at(mid, k * mid) < target:
                lo = mid
            else:
                hi = mid
        n1 = max(1, ceil_count(hi))
    else:
        n1 = int(n)
    n0 = max(1, ceil_count(k * n1))
    return {"n_positive": n1, "n_negative": n0, "n": n1 + n0, "power": power_at(mpf(n1), mpf(n0))}


def d_prime_plan(d, w, share="0.5", c="0", confidence="0.95"):
    d, w, b, c, conf = mpf(d), mpf(w), mpf(share), mpf(c), mpf(confidence)
    z = quantile(1 - (1 - conf) / 2)

    def term(x):
        rate = Phi(x)
        return rate * (1 - rate) / mp.npdf(x) ** 2

    s, n = term(d / 2 - c), term(-d / 2 - c)
    raw = z * z * (s / b + n / (1 - b)) / (w * w)
    ns, nn = max(1, ceil_count(b * raw)), max(1, ceil_count((1 - b) * raw))
    return {"hit_rate": Phi(d / 2 - c), "false_alarm_rate": Phi(-d / 2 - c), "n": ns + nn, "n_signal": ns,
            "n_noise": nn, "achieved_half_width": z * mp.sqrt(s / ns + n / nn)}


def pc(design, d, m=2):
    d = mpf(d)
    if design == "2afc":
        return Phi(d / mp.sqrt(2)), mpf(1) / 2
    if design == "mafc":
        return mp.quad(lambda x: mp.npdf(x - d) * Phi(x) ** (m - 1), [-mp.inf, d, mp.inf]), mpf(1) / m
    if design == "triangle":
        f = lambda x: (Phi(-x * mp.sqrt(3) + d * mp.sqrt(mpf(2) / 3)) + Phi(-x * mp.sqrt(3) - d * mp.sqrt(mpf(2) / 3))) * mp.npdf(x)
        return 2 * mp.quad(f, [0, mp.inf]), mpf(1) / 3
    if design == "tetrad":
        f = lambda z: mp.npdf(z) * (2 * Phi(z) * Phi(z - d) - Phi(z - d) ** 2)
        return 1 - 2 * mp.quad(f, [-mp.inf, d / 2, mp.inf]), mpf(1) / 3
    if design == "duo-trio":
        a, b = Phi(d / mp.sqrt(2)), Phi(d / mp.sqrt(6))
        return 1 - a - b + 2 * a * b, mpf(1) / 2
    if design == "abx":
        return Phi(d / mp.sqrt(2)) * Phi(d / 2) + Phi(-d / mp.sqrt(2)) * Phi(-d / 2), mpf(1) / 2
    if design == "same-different":
        return Phi(d / 2) ** 2 + Phi(-d / 2) ** 2, mpf(1) / 2
    raise ValueError(design)


def upper_tails(n, p):
    """P(X >= k) for k = 0 .. n + 1, every term summed."""
    terms = [mp.binomial(n, k) * p ** k * (1 - p) ** (n - k) for k in range(n + 1)]
    tails = [mpf(0)] * (n + 2)
    for k in range(n, -1, -1):
        tails[k] = tails[k + 1] + terms[k]
    return tails


def exact_power(n, chance, correct, alpha):
    null = upper_tails(n, chance)
    critical = next((k for k in range(n + 1) if null[k] <= alpha), None)
    if critical is None:
        return None, mpf(0)
    return critical, upper_tails(n, correct)[critical]


def design_plan(design, d, power=None, n=None, alpha="0.05", m=2):
    correct, chance = pc(design, d, m)
    al = mpf(alpha)
    if power is not None:
        target = mpf(power)
        trials = 1
        while True:
            critical, reached = exact_power(trials, chance, correct, al)
            if reached >= target:
                break
            trials += 1
    else:
        trials = int(n)
        critical, reached = exact_power(trials, chance, correct, al)
    return {"proportion_correct": correct, "chance": chance, "n": trials, "critical_correct": critical,
            "power": reached}


def paired_plan(pa, pb, q, power=None, n=None, alpha="0.05", two_sided=True, base_rate=None):
    delta, psi, al = mpf(pa) - mpf(pb), mpf(q), mpf(alpha)
    za = z_alpha(al, two_sided)
    if power is not None:
        root = za * mp.sqrt(psi) + quantile(mpf(power)) * mp.sqrt(psi - delta ** 2)
        nw = max(1, ceil_count(root * root / delta ** 2))
    else:
        nw = int(n)
    out = {"n_with_condition": nw,
           "power": Phi((abs(delta) * mp.sqrt(nw) - za * mp.sqrt(psi)) / mp.sqrt(psi - delta ** 2)), "n": None}
    if base_rate is not None:
        out["n"] = ceil_count(nw / mpf(base_rate))
    return out


CASES = [
    ("sensitivity", "sensitivity 0.9 to ±0.05 at base rate 0.2", ["--expected", "0.9", "--half-width", "0.05",
     "--base-rate", "0.2"], lambda: proportion(False, "0.9", "0.05", "0.2")),
    ("specificity", "specificity 0.85 to ±0.1 at base rate 0.2", ["--expected", "0.85", "--half-width", "0.1",
     "--base-rate", "0.2"], lambda: proportion(True, "0.85", "0.1", "0.2")),
    ("sensitivity", "sensitivity 0.99 to ±0.01, no base rate, 99 %", ["--expected", "0.99", "--half-width", "0.01",
     "--confidence", "0.99"], lambda: proportion(False, "0.99", "0.01", None, "0.99")),
    ("sensitivity", "base rate 1", ["--expected", "0.7", "--half-width", "0.1", "--base-rate", "1"],
     lambda: proportion(False, "0.7", "0.1", "1")),
    ("auc", "one area 0.8, power 0.9", ["--auc", "0.8", "--power", "0.9"], lambda: auc_plan("0.8", power="0.9")),
    ("auc", "one area 0.7, power 0.8, ratio 2, one-sided", ["--auc", "0.7", "--power", "0.8", "--ratio", "2",
     "--alternative", "one-sided"], lambda: auc_plan("0.7", power="0.8", ratio="2", two_sided=False)),
    ("auc", "one area 0.75 from 30 cases", ["--auc", "0.75", "--n", "30"], lambda: auc_plan("0.75", n=30)),
    ("auc", "two areas 0.8 and 0.7, r 0.5", ["--auc", "0.8", "--auc-b", "0.7", "--correlation", "0.5", "--power",
     "0.8"], lambda: auc_plan("0.8", power="0.8", auc_b="0.7", correlation="0.5")),
    ("auc", "two areas from 100 cases", ["--auc", "0.85", "--auc-b", "0.75", "--correlation", "0.3", "--n", "100",
     "--ratio", "1.5"], lambda: auc_plan("0.85", n=100, auc_b="0.75", correlation="0.3", ratio="1.5")),
    ("auc", "Hanley and McNeil, one area", ["--auc", "0.8", "--power", "0.9", "--variance", "hanley-mcneil"],
     lambda: auc_plan("0.8", power="0.9", variance="hanley-mcneil")),
    ("auc", "Hanley and McNeil, two areas", ["--auc", "0.9", "--auc-b", "0.8", "--correlation", "0.4", "--power",
     "0.8", "--variance", "hanley-mcneil"],
     lambda: auc_plan("0.9", power="0.8", auc_b="0.8", correlation="0.4", variance="hanley-mcneil")),
    ("auc", "power near 1", ["--auc", "0.95", "--n", "200"], lambda: auc_plan("0.95", n=200)),
    ("auc", "power near 0", ["--auc", "0.51", "--n", "5", "--alpha", "0.001"],
     lambda: auc_plan("0.51", n=5, alpha="0.001")),
    ("d-prime", "d' 1.5 to ±0.25", ["--d-prime", "1.5", "--half-width", "0.25"], lambda: d_prime_plan("1.5", "0.25")),
    ("d-prime", "d' 2, c 0.5, a third signal", ["--d-prime", "2", "--half-width", "0.3", "--criterion", "0.5",
     "--base-rate", "0.3333"], lambda: d_prime_plan("2", "0.3", "0.3333", "0.5")),
    ("design", "2-AFC d' 1 power 0.8", ["--design", "2afc", "--d-prime", "1", "--power", "0.8"],
     lambda: design_plan("2afc", "1", power="0.8")),
    ("design", "triangle d' 1 power 0.8", ["--design", "triangle", "--d-prime", "1", "--power", "0.8"],
     lambda: design_plan("triangle", "1", power="0.8")),
    ("design", "duo-trio d' 1.5 power 0.9", ["--design", "duo-trio", "--d-prime", "1.5", "--power", "0.9"],
     lambda: design_plan("duo-trio", "1.5", power="0.9")),
    ("design", "tetrad d' 1 power 0.8", ["--design", "tetrad", "--d-prime", "1", "--power", "0.8"],
     lambda: design_plan("tetrad", "1", power="0.8")),
    ("design", "4-AFC d' 0.8 from 30 trials", ["--design", "mafc", "--alternatives", "4", "--d-prime", "0.8", "--n",
     "30"], lambda: design_plan("mafc", "0.8", n=30, m=4)),
    ("design", "ABX d' 2 power 0.95 alpha 0.01", ["--design", "abx", "--d-prime", "2", "--power", "0.95", "--alpha",
     "0.01"], lambda: design_plan("abx", "2", power="0.95", alpha="0.01")),
    ("design", "same-different d' 2 power 0.8", ["--design", "same-different", "--d-prime", "2", "--power", "0.8"],
     lambda: design_plan("same-different", "2", power="0.8")),
    ("design", "2-AFC at chance from 50 trials", ["--design", "2afc", "--d-prime", "0", "--n", "50"],
     lambda: design_plan("2afc", "0", n=50)),
    ("design", "2-AFC, 4 trials: no critical count", ["--design", "2afc", "--d-prime", "1", "--n", "4"],
     lambda: design_plan("2afc", "1", n=4)),
    ("design", "2-AFC power near 0", ["--design", "2afc", "--d-prime", "0.3", "--power", "0.06"],
     lambda: design_plan("2afc", "0.3", power="0.06")),
    ("design", "2-AFC power near 1", ["--design", "2afc", "--d-prime", "3", "--power", "0.9999"],
     lambda: design_plan("2afc", "3", power="0.9999")),
    ("paired", "sensitivities 0.9 and 0.8, discordant 0.2", ["--sensitivity-a", "0.9", "--sensitivity-b", "0.8",
     "--discordant", "0.2", "--power", "0.8"], lambda: paired_plan("0.9", "0.8", "0.2", power="0.8")),
    ("paired", "with a base rate, one-sided", ["--sensitivity-a", "0.85", "--sensitivity-b", "0.75", "--discordant",
     "0.15", "--power", "0.9", "--alternative", "one-sided", "--base-rate", "0.1"],
     lambda: paired_plan("0.85", "0.75", "0.15", power="0.9", two_sided=False, base_rate="0.1")),
    ("paired", "power from 150 people", ["--sensitivity-a", "0.7", "--sensitivity-b", "0.6", "--discordant", "0.3",
     "--n", "150"], lambda: paired_plan("0.7", "0.6", "0.3", n=150)),
]


def main():
    lines = []
    for what, name, args, compute in CASES:
        expect = {k: text(v) for k, v in compute().items()}
        lines.append(json.dumps({"plan": what, "name": name, "args": args, "expect": expect}, ensure_ascii=False))
    Path(__file__).with_name("planning_reference.jsonl").write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
