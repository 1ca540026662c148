#!/usr/bin/env bash
# Static checks: clang-format (style), clang-tidy (bugprone, performance,
# modernize) and cppcheck, over the program's own sources. Each must be clean.
# Usage: scripts/static-checks.sh [build folder with compile_commands.json, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0

folders=(analysis app bench calculation cli credits_window main_window platform tests tools workbench)
mapfile -t sources < <(find "${folders[@]}" 2>/dev/null -name '*.cpp' -o -name '*.h' | sort)
mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$' | grep -v '^tests/fuzz/')
if [ ${#units[@]} -eq 0 ]; then
    echo "static checks: no sources found" >&2
    exit 1
fi

# Under pipefail, a reader that leaves early (grep -q, grep -m, head) makes
# the writer die of SIGPIPE now and then, and the pipeline fail by timing:
# a producer's output is captured first, then matched.
mapfile -t scripts < <(git ls-files '*.sh' 2>/dev/null || find . -name '*.sh' -not -path './build*')
echo "shell-pipes: ${#scripts[@]} files"
early='(^|[^|])\|[[:space:]]*(grep([[:space:]]+-[[:alnum:]-]+)*[[:space:]]+(-[[:alnum:]]*[qm][[:alnum:]]*|--quiet|--silent|--max-count)|head)([[:space:]=]|$)'
if grep -nE "$early" "${scripts[@]}"; then
    echo "shell-pipes: a pipe above feeds a reader that can leave before its writer has finished" >&2
    status=1
fi

if command -v clang-format >/dev/null 2>&1; then
    echo "clang-format: ${#sources[@]} files"
    clang-format --dry-run --Werror "${sources[@]}" || status=1
else
    echo "clang-format not found; skipped" >&2
fi

if command -v clang-tidy >/dev/null 2>&1; then
    if [ ! -f "$build/compile_commands.json" ]; then
        cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
        cmake --build "$build" -j"$(nproc)" >/dev/null # the generated form headers
    fi
    # Only the files this machine builds: a benchmark whose library is not
    # installed has no compile command to check it with.
    compiled=()
    for unit in "${units[@]}"; do
        grep -qF "\"file\": \"$PWD/$unit\"" "$build/compile_commands.json" && compiled+=("$unit")
    done
    echo "clang-tidy: ${#compiled[@]} files"
    # A line as each file is done, its findings below it; a file found clean
    # before with the same text, headers, command and configuration is not
    # checked again (VARNELLE_TIDY_CACHE=off checks all).
    scripts/clang-tidy-cached.py "$build" "${compiled[@]}" || status=1
else
    echo "clang-tidy not found; skipped" >&2
fi

if command -v cppcheck >/dev/null 2>&1; then
    echo "cppcheck: ${#units[@]} files"
    # Its own progress lines say how many files are checked; its findings go to standard error.
    cppcheck -j "$(nproc)" --error-exitcode=1 --std=c++20 --language=c++ --inline-suppr \
        --enable=warning,performance,portability \
        --suppress=missingIncludeSystem -I . "${units[@]}" |
        sed -un 's/^\([0-9]*\)\/\([0-9]*\) files checked.*/  [\1\/\2] checked/p' || status=1
else
    echo "cppcheck not found; skipped" >&2
fi

exit $status
