#!/usr/bin/env python3
"""Runs clang-tidy over the files given, one per core at a time, printing a
line as each file is done and its findings below it. Exits 1 if any file
has a finding.

Files with the same compile command (a library's, or the tests', whose
commands differ only in their generated-header folders) are checked up to
sixteen at a time as one translation unit that includes them, so that the
headers they share, Qt's above all, are parsed and matched once instead of
once a file: a first run over 197 files took 3 min 39 s instead of 11 min.
Each test's main() is renamed there and held to what clang-tidy asks of a
main(). A file with a finding or a compile error there (two files'
anonymous namespaces both define a name, say) is checked again on its own,
and only that check's findings count.

A file found clean is remembered by a key over everything clang-tidy reads:
its version, the configuration, the file's compile command, and the text of
the file and of every header it includes, as the build's dependency file
lists them (where there is none, the file as the preprocessor gives it,
comments kept: they hold the NOLINT marks). A file whose key was found clean
before is not checked again, as a compiler cache does for objects; a finding
is never remembered, so a file with one is checked at every run.

Usage: clang-tidy-cached.py BUILD_FOLDER FILE...
The cache is $VARNELLE_TIDY_CACHE, or varnelle/clang-tidy in the user's
cache folder; VARNELLE_TIDY_CACHE=off checks every file, and
VARNELLE_TIDY_ALONE=1 checks each file on its own."""
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import threading
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def cache_folder():
    chosen = os.environ.get("VARNELLE_TIDY_CACHE")
    if chosen == "off":
        return None
    if chosen:
        return Path(chosen)
    base = os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache"
    return Path(base) / "varnelle" / "clang-tidy"


def preprocess_arguments(arguments):
    """The compile command made to write the preprocessed text to its output."""
    kept, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument == "-o":
            skip = True
            continue
        if argument == "-c" or argument.startswith(("-MF", "-MT", "-MQ")) or argument in ("-MD", "-MMD"):
            continue
        kept.append(argument)
    return kept + ["-E", "-C"]


def dependencies(entry, arguments):
    """The files the build's last compile of this one read, from its
    dependency file (the object's name and .d), or None where there is none."""
    if "-o" not in arguments[:-1]:
        return None
    depfile = Path(entry["directory"], arguments[arguments.index("-o") + 1] + ".d")
    try:
        text = depfile.read_text()
    except OSError:
        return None
    # make's rule: the object, a colon, then the files, a backslash before a
    # line break continuing the line and before a space within a name.
    files = text.partition(":")[2].replace("\\\n", " ")
    names = [name.replace("\\ ", " ") for name in re.findall(r"(?:\\ |\S)+", files)]
    return [Path(entry["directory"], name) for name in names] or None


HEADER_DIGESTS = {}


def file_digest(path):
    """A file's digest, each file read once a run (the Qt headers are met by
    most files); None where it cannot be read."""
    if path not in HEADER_DIGESTS:
        try:
            HEADER_DIGESTS[path] = hashlib.sha256(path.read_bytes()).digest()
        except OSError:
            HEADER_DIGESTS[path] = None
    return HEADER_DIGESTS[path]


def key_of(entry, common):
    """The key of one file, or None where its text cannot be had."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    # The same sources in another clone give the same key.
    root = str(ROOT).encode()
    digest = hashlib.sha256(common)
    digest.update(" ".join(arguments).encode().replace(root, b"@"))
    digest.update(b"\0")
    # The texts of the files the last build read, as they are now: a header
    # newly included is reached through a file whose text changed.
    read = dependencies(entry, arguments)
    if read is not None:
        digests = [file_digest(path) for path in read]
        if all(digests):
            digest.update(b"dependencies\0")
            for path, each in zip(read, digests):
                digest.update(os.path.normpath(path).encode().replace(root, b"@") + b"\0" + each)
            return digest.hexdigest()
    done = subprocess.run(preprocess_arguments(arguments), cwd=entry["directory"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    if done.returncode != 0:
        return None
    digest.update(done.stdout.replace(root, b"@"))
    return digest.hexdigest()


# Larger lots share more parsing; smaller ones keep both cores busy to the
# end and cost less where a file has to be checked again alone.
TOGETHER_AT_MOST = 16
DEFINES_MAIN = re.compile(rb"^\s*(?:int\s+main\s*\(|QTEST_(?:APPLESS_|GUILESS_)?MAIN\b|BENCHMARK_MAIN\b)", re.M)
AUTOGEN_INCLUDE = re.compile(r"^-I.*_autogen/include$")
# clang-tidy's "file:line:column: error: ..." lines (warnings are errors here).
DIAGNOSTIC = re.compile(r"^(/[^:]+):\d+:\d+: (?:warning|error): .*\[([^\]]+)\]$", re.M)


def shared_command(entry):
    """The compile command without its source, object and generated-header
    folder (each test target has its own), and that folder: files whose
    commands differ in no more can be checked as one translation unit."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    kept, generated, skip = [], [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument == "-o":
            skip = True
        elif AUTOGEN_INCLUDE.match(argument):
            generated.append(argument)
        elif argument != "-c" and argument != entry["file"]:
            kept.append(argument)
    return (entry["directory"], tuple(kept)), generated


def posix_escaped(text):
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


class Checker:
    def __init__(self, build, total):
        self.build, self.total = build, total
        self.lock = threading.Lock()
        self.done = 0
        self.failed = False
        self.config = (ROOT / ".clang-tidy").read_text()
        self.header_filter = re.search(r"^HeaderFilterRegex:\s*'(.*)'\s*$", self.config, re.M).group(1)
        # A main()'s option is added at the end, inside the last section.
        self.mains_together = re.search(r"^CheckOptions:\n(?:[ #].*\n)*\Z", self.config, re.M) is not None
        self.units = build / "tidy-together"

    def report(self, name, note, findings="", failed=False):
        with self.lock:
            self.done += 1
            print(f"  [{self.done}/{self.total}] {name}{note}", flush=True)
            if findings:
                print(findings, flush=True)
            self.failed = self.failed or failed or bool(findings)

    def alone(self, name, key):
        run = subprocess.run(["clang-tidy", "-p", str(self.build), "--quiet", name], cwd=ROOT,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=False)
        findings = run.stdout.strip()
        if key is not None and run.returncode == 0 and not findings:
            key.touch()
        self.report(name, "", findings, run.returncode != 0)

    def together_once(self, names, command):
        """Checks the files as one unit. Gives the files found clean, those
        to check alone, and those to check together again (where a compile
        error in one file hid them); None where the run cannot be read."""
        paths = [str((ROOT / name).resolve()) for name in names]
        label = hashlib.sha256("\0".join(paths).encode()).hexdigest()[:16]
        folder = self.units / label
        folder.mkdir(parents=True, exist_ok=True)
        # Each test's main() gets a name of its own, and is held to what
        # clang-tidy asks of a main(): that no exception escapes it.
        lines, mains = [], []
        for path in paths:
            include = f'#include "{path}" // NOLINT(bugprone-suspicious-include)'
            if DEFINES_MAIN.search(Path(path).read_bytes()):
                mains.append(f"varnelle_together_main_{len(mains)}")
                include = f"#define main {mains[-1]}\n{include}\n#undef main"
            lines.append(include + "\n")
        unit = folder / "together.cpp"
        unit.write_text("".join(lines))
        config = folder / "clang-tidy.yaml"
        config.write_text(self.config + (
            "  - key: bugprone-exception-escape.FunctionsThatShouldNotThrow\n"
            f"    value: '{','.join(mains)}'\n" if mains else ""))
        (directory, arguments), generated = command
        (folder / "compile_commands.json").write_text(json.dumps(
            [{"directory": directory, "arguments": [*arguments, *generated, "-c", str(unit)], "file": str(unit)}]))
        shown = "(" + self.header_filter + ")|^(" + "|".join(posix_escaped(path) for path in paths) + ")$"
        run = subprocess.run(["clang-tidy", f"--config-file={config}", f"--header-filter={shown}",
                              "-p", str(folder), "--quiet", str(unit)], cwd=ROOT,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=False)
        found = DIAGNOSTIC.findall(run.stdout)
        if run.returncode != 0 and not found or any(file not in paths for file, _ in found):
            return None  # a crash, or a finding in a header: whose it is, the files alone say
        marked = {file for file, _ in found}
        unmarked = [name for name, path in zip(names, paths) if path not in marked]
        alone = [name for name, path in zip(names, paths) if path in marked]
        if any("clang-diagnostic-error" in checks for _, checks in found):
            return [], alone, unmarked  # after a compile error, the files after it may not have been looked at
        return unmarked, alone, []

    def together(self, names, keys, command, tries=2):
        outcome = self.together_once(names, command)
        if outcome is None:
            outcome = [], names, []
        clean, alone, again = outcome
        for name in clean:
            if keys[name] is not None:
                keys[name].touch()
            self.report(name, f" (checked with {len(names) - 1} other files)")
        for name in alone:
            self.alone(name, keys[name])
        if len(again) > 1 and tries > 1:
            self.together(again, keys, command, tries - 1)
        else:
            for name in again:
                self.alone(name, keys[name])


def main():
    build, files = Path(sys.argv[1]).resolve(), sys.argv[2:]
    entries = {}
    for entry in json.loads((build / "compile_commands.json").read_text()):
        entries[str(Path(entry["directory"], entry["file"]).resolve())] = entry
    version = subprocess.run(["clang-tidy", "--version"], stdout=subprocess.PIPE, check=True).stdout
    common = version + (ROOT / ".clang-tidy").read_bytes()
    cache = cache_folder()
    if cache:
        cache.mkdir(parents=True, exist_ok=True)
    checker = Checker(build, len(files))

    def key_path(name):
        entry = entries.get(str((ROOT / name).resolve()))
        key = key_of(entry, common) if cache and entry else None
        return name, (cache / key if key else None)

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        keys = dict(pool.map(key_path, files))
    # What is left to check: alone, or in lots of files with one command.
    lots, alone = {}, []
    for name in files:
        if keys[name] is not None and keys[name].exists():
            checker.report(name, " (clean at an earlier run)")
            continue
        entry = entries.get(str((ROOT / name).resolve()))
        if entry is None or os.environ.get("VARNELLE_TIDY_ALONE") or (
                not checker.mains_together and DEFINES_MAIN.search((ROOT / name).read_bytes())):
            alone.append(name)
        else:
            command, generated = shared_command(entry)
            lots.setdefault(command, []).append((name, generated))
    tasks = []
    for command, members in lots.items():
        count = -(-len(members) // TOGETHER_AT_MOST)
        for part in range(count):
            share = [name for name, _ in members[part::count]]
            generated = tuple(dict.fromkeys(folder for _, folders in members[part::count] for folder in folders))
            if len(share) > 1:
                tasks.append(lambda share=share, command=(command, generated): checker.together(share, keys, command))
            else:
                alone.extend(share)
    tasks += [lambda name=name: checker.alone(name, keys[name]) for name in alone]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        list(pool.map(lambda task: task(), tasks))
    return 1 if checker.failed else 0


if __name__ == "__main__":
    sys.exit(main())
