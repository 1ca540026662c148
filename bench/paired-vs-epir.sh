#!/usr/bin/env bash
# Times `varnelle-cli paired batch` on ROWS paired studies (default
# 1,000,000) beside epiR's epi.tests in a loop (on each study's two 2x2
# tables, LOOP_ROWS of them, default 2,000, scaled to ROWS) and beside the
# paired measures in vectorised base R, one run each, and prints the times
# and the ratios. Not a test: figures to read.
set -euo pipefail
cd "$(dirname "$0")/.."
rows=${ROWS:-1000000}
loop_rows=${LOOP_ROWS:-2000}
scripts/ensure-packages.sh r-base-core r-cran-epir python3-numpy time
cmake -S . -B build-bench-cli -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVARNELLE_BUILD_GUI=OFF >/dev/null
cmake --build build-bench-cli -j"$(nproc)" --target varnelle-cli >/dev/null

work=$(mktemp -d -p "$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 bench/peers/make_paired.py "$rows" >"$work/studies.csv"

# Prints "wall-seconds cpu-seconds peak-KiB" of one command, its output thrown away.
measure() {
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
        cat "$work/stderr" >&2
        return 1
    }
    awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time"
}

cli=build-bench-cli/cli/varnelle-cli
read -r v_s v_cpu v_kb < <(measure "$cli" paired batch "$work/studies.csv" -q -o "$work/v.csv")
read -r r_s r_cpu r_kb < <(measure Rscript bench/peers/paired_vectorised.R "$work/studies.csv" "$work/r.csv")
per_study=$(Rscript bench/peers/paired_epir.R "$work/studies.csv" "$loop_rows" 2>/dev/null)

/usr/bin/python3 - "$rows" "$loop_rows" "$v_s" "$v_cpu" "$v_kb" "$r_s" "$r_cpu" "$r_kb" "$per_study" <<'PY'
import sys
rows, loop_rows, v_s, v_cpu, v_kb, r_s, r_cpu, r_kb, per_study = map(float, sys.argv[1:])
e_s = per_study * rows
print(f"{int(rows):,} paired studies, one run each")
print(f"{'':<34}{'time':>12}{'processor':>12}{'peak memory':>14}")
print(f"{'varnelle-cli paired batch':<34}{v_s:>10.2f} s{v_cpu:>10.2f} s{v_kb / 1024:>10.1f} MiB")
print(f"{'R, vectorised paired measures':<34}{r_s:>10.2f} s{r_cpu:>10.2f} s{r_kb / 1024:>10.1f} MiB")
print(f"{'epiR epi.tests in a loop, scaled':<34}{e_s:>10.0f} s   ({per_study * 1000:.2f} ms a study, "
      f"{int(loop_rows):,} studies timed)")
print(f"varnelle-cli is {r_s / v_s:.1f}x faster than vectorised R and {e_s / v_s:.0f}x faster than epi.tests "
      f"in a loop (which gives each test alone, no paired comparison)")
PY
