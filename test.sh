#!/usr/bin/env bash
# Installs what is missing, builds Varnelle and runs every test:
#   1. the tests, on the normal build, and the README's ./run.sh commands;
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. a bounded fuzz run of each fuzz target (FUZZ_SECONDS each, default 45),
#      built in the second stage where clang is installed;
#   4. the static checks (clang-format, clang-tidy, cppcheck);
#   5. the Debian package of the programs the first stage tested, checked by
#      lintian.
#   6. the page for any browser (built with emscripten, driven in headless
#      Chromium), where emscripten, chromium and chromium-driver are installed.
# VARNELLE_QUICK=1 runs the first stage only. Each stage says what it is
# doing at least every 30 seconds and how long it took; the last line says
# what ran and how long it all took.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
ran=()
timings=()

duration() {
    if [ "$1" -ge 60 ]; then
        printf '%d min %d s' $(($1 / 60)) $(($1 % 60))
    else
        printf '%d s' "$1"
    fi
}

# The latest line of the stage running, and when it came.
latest=$(mktemp)
watcher=
trap '[ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true; rm -f "$latest"' EXIT

# While a stage has said nothing for 25 seconds, says how long it has been
# running and the last thing it said.
watch_stage() {
    local title=$1 begun=$2
    while sleep 5; do
        if [ $(($(date +%s) - $(stat -c %Y "$latest"))) -ge 25 ]; then
            printf '    ... %s, %s so far, at: %s\n' "$title" "$(duration $((SECONDS - begun)))" \
                "$(cut -c1-90 "$latest")"
            touch "$latest"
        fi
    done
}

# stage <title> <command...>: runs one stage, its output shown as it comes.
stage() {
    local title=$1 begun=$SECONDS status
    shift
    printf '\n=== %s ===\n' "$title"
    : >"$latest"
    watch_stage "$title" "$begun" &
    watcher=$!
    set +e
    (
        set -e
        "$@"
    ) 2>&1 | while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "$line"
        printf '%s\n' "$line" >"$latest"
    done
    status=${PIPESTATUS[0]}
    set -e
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    watcher=
    if [ "$status" -ne 0 ]; then
        printf '\n=== %s: failed after %s ===\n' "$title" "$(duration $((SECONDS - begun)))"
        exit "$status"
    fi
    printf -- '--- %s: %s\n' "$title" "$(duration $((SECONDS - begun)))"
    timings+=("$title $(duration $((SECONDS - begun)))")
}

suites() { ctest --test-dir "$1" -N | sed -n 's/^Total Tests: //p'; }

# The README's quick start: ./run.sh builds and starts each program, passes
# the command-line tool its arguments, input and output, and returns its
# exit status. The window programs are started where no display answers,
# which they must say and exit 1: that they got that far is the check.
check_run_script() {
    local version printed rows status
    version=$(sed -n 's/^project(Varnelle VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    printed=$(./run.sh cli --version 2>/dev/null)
    if [ "$printed" != "varnelle-cli $version" ]; then
        echo "./run.sh cli --version printed \"$printed\", not \"varnelle-cli $version\"" >&2
        return 1
    fi
    rows=$(printf 'hits,misses,false_alarms,correct_rejections\n9,2,1,7\n' | ./run.sh cli batch - 2>/dev/null | wc -l)
    if [ "$rows" -ne 2 ]; then
        echo "./run.sh cli batch - wrote $rows lines for one row read from its input, not 2" >&2
        return 1
    fi
    status=0
    ./run.sh cli --no-such-option >/dev/null 2>&1 || status=$?
    if [ "$status" -ne 2 ]; then
        echo "./run.sh cli --no-such-option exited $status, not varnelle-cli's 2 for a usage error" >&2
        return 1
    fi
    for program in calculator workbench; do
        local arguments=()
        [ "$program" = calculator ] || arguments=("$program")
        status=0
        env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4093 ./run.sh "${arguments[@]}" >/dev/null \
            2>"build/run-$program.err" || status=$?
        if [ "$status" -ne 1 ] || ! grep -q 'DISPLAY is ":4093"' "build/run-$program.err"; then
            echo "./run.sh ${arguments[*]} on a display that does not answer exited $status:" >&2
            cat "build/run-$program.err" >&2
            return 1
        fi
    done
    echo "./run.sh: the calculator, the workbench and varnelle-cli $version (arguments, input, output, exit status)"
}

build_and_test() {
    # Line tables (-g1) give a failing test's stack its files and lines; the
    # full debug information would only make the build slower and larger.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    cmake --build build -j"$jobs"
    ctest --test-dir build --output-on-failure -j"$jobs" -LE web
    check_run_script
}

# Whether clang++ is here with the runtimes of its sanitizers and libFuzzer.
clang_can_fuzz() {
    command -v clang++ >/dev/null 2>&1 || return 1
    local probe status=0
    probe=$(mktemp -d)
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
        >"$probe/probe.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1 || status=1
    rm -rf "$probe"
    return $status
}

build_and_test_sanitized() {
    # Line tables are all a sanitizer's report needs; full debug information
    # would triple the build's size and time for nothing the tests read. Each
    # target's sources are compiled eight at a time as one unit, so that the
    # headers they share (Qt's, Boost's) are parsed once for the eight, not
    # once a file. The first stage compiles every file on its own, and so
    # still finds a file that misses an include.
    # With clang, the same objects are instrumented for libFuzzer too and make
    # the fuzz targets, which the next stage runs: the library is compiled
    # once for both, not once more for the fuzzing. Without clang, GCC builds
    # the tests alone.
    local compiler=g++ fuzz=OFF
    if [ -n "$fuzzing" ]; then
        compiler=clang++ fuzz=ON
    fi
    # A folder built by the other compiler starts afresh: told of a new
    # compiler, CMake would drop the options given with it for that run.
    if [ "$(cat build-sanitize/compiler 2>/dev/null)" != "$compiler" ]; then
        rm -rf build-sanitize
    fi
    echo "compiled with $compiler${fuzzing:+, the fuzz targets too}"
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVARNELLE_SANITIZE=ON \
        -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_COMPILER="$compiler" -DVARNELLE_FUZZ="$fuzz"
    echo "$compiler" >build-sanitize/compiler
    cmake --build build-sanitize -j"$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions="$PWD/tests/sanitizer/lsan-suppressions.txt":print_suppressions=0 \
        ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
}

static_checks() { scripts/static-checks.sh build | tee build/static-checks.log; }

# The page's tests (ctest's label "web"), each line of theirs shown as it comes.
web_page() { ctest --test-dir build -L web -j"$jobs" --output-on-failure --verbose; }

install_packages() {
    # What building and running need, then the window programs' start on a
    # display that answers, the workbench under a window manager, and the
    # wheel as a desktop delivers it.
    scripts/ensure-packages.sh xvfb xauth openbox x11-utils qt6-base-private-dev
    if [ -z "${VARNELLE_QUICK:-}" ]; then
        scripts/ensure-packages.sh --optional ccache clang libclang-rt-14-dev clang-format clang-tidy cppcheck \
            libbenchmark-dev lintian dpkg-dev file emscripten python3-fonttools chromium chromium-driver \
            python3-selenium
    fi
    echo "every package needed is installed"
}

stage "Installing packages" install_packages

stage "Build and test" build_and_test
ran+=("$(suites build) test suites" "./run.sh")

if [ -z "${VARNELLE_QUICK:-}" ]; then
    fuzzing=
    if clang_can_fuzz; then
        fuzzing=yes
    fi
    stage "Tests under AddressSanitizer and UndefinedBehaviorSanitizer" build_and_test_sanitized
    ran+=("$(suites build-sanitize) under ASan and UBSan")

    if [ -n "$fuzzing" ]; then
        stage "Fuzzing" scripts/fuzz.sh --from build-sanitize "${FUZZ_SECONDS:-45}"
        ran+=("2 fuzz targets for ${FUZZ_SECONDS:-45} s each")
    else
        echo "clang++ with its sanitizer and libFuzzer runtimes not found; fuzzing skipped"
    fi

    stage "Static checks" static_checks
    ran+=("$(sed -n 's/^\([a-z-]*\): [0-9]* files$/\1/p' build/static-checks.log | paste -sd, - | sed 's/,/, /g')")

    if command -v lintian >/dev/null 2>&1; then
        stage "Packaging" scripts/check-package.sh --from build
        ran+=("lintian on the package")
    else
        echo "lintian not found; the package check is skipped"
    fi

    if [ "$(ctest --test-dir build -N -L web | sed -n 's/^Total Tests: //p')" -gt 0 ]; then
        stage "Web page" web_page
        ran+=("the page in headless Chromium")
    else
        echo "emscripten, chromium or chromium-driver not found; the page's tests are skipped"
    fi
fi

printf '\nStages: %s.\n' "$(printf '%s; ' "${timings[@]}" | sed 's/; $//')"
printf 'All passed in %s: %s.\n' "$(duration "$SECONDS")" "$(printf '%s; ' "${ran[@]}" | sed 's/; $//')"
