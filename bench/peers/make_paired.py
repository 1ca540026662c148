#!/usr/bin/env python3
"""Prints a CSV file of N paired studies (default 1,000,000): two binary tests
on the same people, the counts of positive results among those with the
condition and those without, from 20 to 400 people a group, with some zero
cells. The same seed every run, so that every peer reads the same file."""
import sys

import numpy as np

rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
rng = np.random.default_rng(20261213)


def groups(p_a, p_b, share_both):
    """Multinomial counts of (both, A only, B only, neither) for each study."""
    n = rng.integers(20, 401, rows)
    both = np.maximum(np.minimum(p_a, p_b) * share_both, p_a + p_b - 1)
    p = np.clip(np.stack([both, p_a - both, p_b - both, 1 - p_a - p_b + both], axis=1), 0, 1)
    p /= p.sum(axis=1, keepdims=True) * (1 + 1e-12)  # so that rounding never takes the sum past 1
    return rng.multinomial(n, p)


with_ = groups(rng.uniform(0.6, 0.99, rows), rng.uniform(0.5, 0.99, rows), rng.uniform(0.85, 1, rows))
without = groups(rng.uniform(0.01, 0.3, rows), rng.uniform(0.01, 0.3, rows), rng.uniform(0.2, 1, rows))
out = sys.stdout
out.write("study,with_both,with_a_only,with_b_only,with_neither,without_both,without_a_only,without_b_only,"
          "without_neither\n")
for i in range(rows):
    out.write(f"s{i + 1}," + ",".join(map(str, with_[i])) + "," + ",".join(map(str, without[i])) + "\n")
