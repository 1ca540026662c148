#!/usr/bin/env python3
"""Prints a CSV file of N paired studies (default 1,000,000): two binary tests
on the same people, the counts of positive results among those with the
condition and those without, from 20 to 400 people a group, with some zero
cells. The same seed every run, so that every peer reads the same file."""
import random
import sys

rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
rng = random.Random(20261213)
out = sys.stdout
out.write("study,with_both,with_a_only,with_b_only,with_neither,without_both,without_a_only,without_b_only,"
          "without_neither\n")


def group(n, p_a, p_b, p_both):
    both = a_only = b_only = 0
    for _ in range(n):
        u = rng.random()
        if u < p_both:
            both += 1
        elif u < p_a:
            a_only += 1
        elif u < p_a + p_b - p_both:
            b_only += 1
    return both, a_only, b_only, n - both - a_only - b_only


for i in range(rows):
    se_a, se_b = rng.uniform(0.6, 0.99), rng.uniform(0.5, 0.99)
    fp_a, fp_b = rng.uniform(0.01, 0.3), rng.uniform(0.01, 0.3)
    with_ = group(rng.randint(20, 400), se_a, se_b, min(se_a, se_b) * rng.uniform(0.85, 1))
    without = group(rng.randint(20, 400), fp_a, fp_b, min(fp_a, fp_b) * rng.uniform(0.2, 1))
    out.write(f"s{i + 1}," + ",".join(map(str, with_ + without)) + "\n")
