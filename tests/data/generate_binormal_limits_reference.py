#!/usr/bin/env python3
"""Writes binormal_limits_reference.json: for rating tables whose binormal
fits are hard (points on the edges of the ROC square, ratings crowded into
few categories, empty end categories, few trials), whether each fit has a
finite maximum and, if so, where; found independently of the program.

The model is Dorfman and Alf's (1969, J Math Psychol 6:487): noise ~ N(0, 1),
signal ~ N(mu, sigma), one criterion between each pair of neighbouring
categories, and the multinomial log-likelihood of the table. Here:

  equal-variance fit      sigma = 1; the log-likelihood maximised over d' and
                          the criteria (a first criterion and the logs of the
                          gaps, so that no constraint is needed) by Nelder-Mead
                          then BFGS from 30 random starts, the best kept. The
                          maximum is finite when the best start ends inside
                          |d'| < 12 with every criterion inside |c| < 12 and a
                          gradient below 1e-5; otherwise the search ran away.
  unequal-variance fit    the profile log-likelihood over b = 1/sigma: at each
                          of 41 slopes evenly spaced in log10 b from -4 to 4,
                          the best of the maximum at the slope before and two
                          random starts (six at the first slope), each by
                          Nelder-Mead then BFGS, over the shift a and the
                          criteria. A profile highest
                          (within 1e-7) at an end of that range, having risen
                          all the way towards it, has no maximum: "b_to_0" or
                          "b_to_infinity". Otherwise the full likelihood
                          (log b free) is maximised from the profile's best
                          slope and 20 random starts, the best kept.
  goodness of fit         G^2 = 2 sum O ln(O/E); df = 2(K - 1) - parameters

Tables in which the signal and noise ratings meet in one category at most,
one row wholly above it and the other below, have no finite maximum for
either fit (d' runs away); they are marked "none" for both.

Run with Debian's python3 and python3-scipy:
    /usr/bin/python3 tests/data/generate_binormal_limits_reference.py
"""
import json
from pathlib import Path

import numpy as np
from scipy.optimize import minimize
from scipy.stats import norm

LIMIT = 12.0


def log_likelihood(signal, noise, a, b, criteria):
    """Noise ~ N(0, 1); the signal's bounds are b*c - a."""
    bounds = np.concatenate(([-np.inf], criteria, [np.inf]))
    pn = np.diff(norm.cdf(bounds))
    ps = np.diff(norm.cdf(b * bounds - a))
    total = 0.0
    for counts, p in ((noise, pn), (signal, ps)):
        for count, prob in zip(counts, p):
            if count:
                if prob <= 0:
                    return -np.inf
                total += count * np.log(prob)
    return total


def saturated(signal, noise):
    total = 0.0
    for row in (signal, noise):
        n = sum(row)
        total += sum(c * np.log(c / n) for c in row if c)
    return total


def criteria_of(first, log_gaps):
    return first + np.concatenate(([0.0], np.cumsum(np.exp(log_gaps))))


def best_of(objective, starts):
    best = None
    for x0 in starts:
        found = minimize(objective, x0, method="Nelder-Mead",
                         options={"xatol": 1e-10, "fatol": 1e-12, "maxiter": 3000, "maxfev": 3000})
        found = minimize(objective, found.x, method="BFGS", options={"gtol": 1e-10})
        if best is None or found.fun < best.fun:
            best = found
    return best


def guarded(function):
    def objective(x):
        value = -function(x)
        return value if np.isfinite(value) else 1e12
    return objective


def fit_at_slope(signal, noise, b, rng, starts, previous=None):
    """The profile at slope b: the shift held as a / max(1, b), so that it
    stays moderate whether b is small or large; random starts and the
    maximum found at the slope before."""
    k = len(signal) - 1
    scale = max(1.0, b)

    def ll(x):
        return log_likelihood(signal, noise, scale * x[0], b, criteria_of(x[1], x[2:]))

    guesses = [np.concatenate(([rng.normal(0, 1.5)], [rng.normal(0, 1)], rng.normal(-0.7, 0.6, k - 1)))
               for _ in range(starts)]
    if previous is not None:
        guesses.append(previous)
    found = best_of(guarded(ll), guesses)
    return -found.fun, found.x


def equal_variance(signal, noise, rng):
    k = len(signal) - 1

    def ll(x):
        return log_likelihood(signal, noise, x[0], 1.0, criteria_of(x[1], x[2:]))

    guesses = [np.concatenate(([rng.normal(1, 1.5)], [rng.normal(0, 1)], rng.normal(-0.7, 0.6, k - 1)))
               for _ in range(30)]
    found = best_of(guarded(ll), guesses)
    criteria = criteria_of(found.x[1], found.x[2:])
    # BFGS's finite-difference gradient is noisy in proportion to the
    # log-likelihood itself, which runs to thousands with large counts.
    runaway = (abs(found.x[0]) >= LIMIT or np.any(np.abs(criteria) >= LIMIT)
               or np.max(np.abs(found.jac)) > 1e-7 * max(1.0, abs(found.fun)))
    if runaway:
        return "none"
    logl = -found.fun
    return {"d_prime": float(found.x[0]), "log_likelihood": float(logl),
            "g2": float(max(0.0, 2 * (saturated(signal, noise) - logl))), "df": 2 * k - (k + 1)}


def unequal_variance(signal, noise, rng):
    k = len(signal) - 1
    slopes = np.logspace(-4, 4, 41)
    profile = []
    previous = None
    for b in slopes:
        value, previous = fit_at_slope(signal, noise, b, rng, 6 if previous is None else 2, previous)
        profile.append(value)
    profile = np.array(profile)
    best = int(np.argmax(profile))
    top = profile[best]
    if profile[0] >= top - 1e-7 and np.all(np.diff(profile[: best + 1]) <= 1e-7):
        return "b_to_0"
    if profile[-1] >= top - 1e-7 and np.all(np.diff(profile[best:]) >= -1e-7):
        return "b_to_infinity"

    def ll(x):
        return log_likelihood(signal, noise, x[0], np.exp(x[1]), criteria_of(x[2], x[3:]))

    b0 = slopes[best]
    guesses = [np.concatenate(([rng.normal(1, 1.5) * max(1.0, b0)], [rng.normal(np.log(b0), 0.3)],
                               [rng.normal(0, 1)], rng.normal(-0.7, 0.6, k - 1))) for _ in range(20)]
    found = best_of(guarded(ll), guesses)
    logl = -found.fun
    return {"a": float(found.x[0]), "b": float(np.exp(found.x[1])), "log_likelihood": float(logl),
            "g2": float(max(0.0, 2 * (saturated(signal, noise) - logl))), "df": 2 * k - (k + 2)}


def meet_in_one_category(signal, noise):
    nz = lambda row: [i for i, c in enumerate(row) if c]
    s, n = nz(signal), nz(noise)
    return max(n) <= min(s) or max(s) <= min(n)


def case(name, signal, noise, seed):
    rng = np.random.default_rng(seed)
    if meet_in_one_category(signal, noise):
        equal, unequal = "none", "none"
    else:
        equal = equal_variance(signal, noise, rng)
        unequal = unequal_variance(signal, noise, rng) if len(signal) >= 3 else None
    return {"name": name, "signal": signal, "noise": noise, "equal_variance": equal, "unequal_variance": unequal}


TABLES = [
    ("signal in the middle category only", [0, 0, 50, 0, 0], [10, 10, 10, 10, 10]),
    ("signal in the extreme categories only", [10, 0, 0, 0, 90], [60, 10, 10, 10, 10]),
    ("no noise in the top category", [3, 2, 2], [6, 1, 0]),
    ("no signal in the two top categories", [12, 5, 0, 0], [8, 14, 6, 1]),
    ("signal at both ends, noise between", [5, 0, 5], [0, 5, 0]),
    ("noise at both ends, signal between", [0, 5, 0], [5, 0, 5]),
    ("one trial a category", [1, 1, 1, 1, 1], [1, 1, 1, 1, 1]),
    ("few trials", [0, 1, 0, 2], [1, 1, 1, 0]),
    ("large counts in the extremes", [1000, 0, 0, 1000], [500, 500, 500, 500]),
    ("signal in two neighbouring categories", [0, 20, 30, 0, 0], [8, 9, 10, 11, 12]),
    ("meeting in one category", [0, 10, 10], [10, 10, 0]),
    ("one signal trial at the top", [0, 0, 1], [3, 2, 1]),
    ("Hanley and McNeil CT ratings", [3, 2, 2, 11, 33], [33, 6, 6, 11, 2]),
    ("a steep zROC", [1, 2, 3, 30, 60], [20, 30, 25, 15, 10]),
    ("a shallow zROC", [25, 5, 5, 5, 60], [40, 25, 20, 10, 5]),
    # A narrow signal distribution inside the noise range: a finite maximum
    # at a = 56, b = 45, far beyond the criteria.
    ("a narrow signal distribution", [0, 27, 72, 21], [120, 9, 1, 15]),
]


def main():
    cases = []
    for i, (name, signal, noise) in enumerate(TABLES):
        cases.append(case(name, signal, noise, 20261213 + i))
        print(name, cases[-1]["equal_variance"], cases[-1]["unequal_variance"], flush=True)
    out = Path(__file__).with_name("binormal_limits_reference.json")
    with out.open("w") as f:
        json.dump({"source": "generate_binormal_limits_reference.py, scipy", "cases": cases}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
