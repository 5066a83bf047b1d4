#!/usr/bin/env python3
"""Runs clang-tidy, with the checks of .clang-tidy, over every source file of ours in a build's compile database,
several at a time.

A file that was found clean is not checked again while its preprocessed text (which holds every header it includes),
the checks and clang-tidy stay as they were: the build folder keeps one empty file, named by a hash of the three, for
each such run. Anything found is printed, and counted by check at the end."""
import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
# Our own folders: not the generated message code, nor anything else in the build folder.
OURS = ("app", "bench", "engine", "game", "host", "localserver", "physics", "tests", "tools")
FINDING = re.compile(r"^(.+?):(\d+):(\d+): (?:warning|error): .*\[([\w.,-]+)\]$")


def regex_escape(text):
    return "".join("\\" + c if c in ".[]()*+?^$|\\{}" else c for c in text)


def our_sources(build):
    files = {}
    for entry in json.loads((build / "compile_commands.json").read_text()):
        path = pathlib.Path(entry["directory"], entry["file"]).resolve()
        try:
            relative = path.relative_to(ROOT)
        except ValueError:
            continue
        if relative.parts[0] in OURS and path not in files:
            files[path] = entry
    return files


def preprocessed(entry):
    """The file as the compiler sees it, with every header it includes."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    command = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word != "-c":
            command.append(word)
    result = subprocess.run(command + ["-E", "-o", "-"], cwd=entry["directory"], capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{entry['file']} does not preprocess:\n{result.stderr.decode(errors='replace')}")
    return result.stdout


def check(path, entry, build, salt, header_filter, cache):
    key = hashlib.sha256(salt + preprocessed(entry)).hexdigest()
    mark = cache / key
    if mark.exists():
        return path, True, ""
    result = subprocess.run(["clang-tidy", "--quiet", "-p", str(build), f"--header-filter={header_filter}",
                             str(path)], capture_output=True, text=True)
    output = result.stdout.strip()
    clean = result.returncode == 0 and not output
    if clean:
        mark.touch()
    elif not output:
        output = result.stderr.strip()
    return path, False, output


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", type=pathlib.Path, help="the build folder whose compile_commands.json is read")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("paths", nargs="*", type=pathlib.Path,
                        help="only the files at these paths or in these folders (default: all of ours)")
    arguments = parser.parse_intermixed_args()
    build = arguments.build.resolve()

    files = our_sources(build)
    if arguments.paths:
        wanted = [path.resolve() for path in arguments.paths]
        files = {path: entry for path, entry in files.items()
                 if any(path == place or place in path.parents for place in wanted)}
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    header_filter = "^" + regex_escape(str(ROOT)) + "/(" + "|".join(OURS) + ")/"
    salt = version + (ROOT / ".clang-tidy").read_bytes() + header_filter.encode() + b"\0"
    cache = build / "tidy-clean"
    cache.mkdir(exist_ok=True)

    findings = {}
    failed = []
    reused = 0
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        jobs = [pool.submit(check, path, entry, build, salt, header_filter, cache) for path, entry in files.items()]
        for job in concurrent.futures.as_completed(jobs):
            path, cached, output = job.result()
            reused += cached
            if output:
                failed.append(path)
                print(output, flush=True)
                for line in output.splitlines():
                    match = FINDING.match(line)
                    if match:
                        findings[match.group(1, 2, 3)] = match.group(4)

    print(f"clang-tidy checked {len(files)} files ({reused} unchanged since found clean).", file=sys.stderr)
    if not failed:
        return 0
    by_check = collections.Counter(check.split(",")[0] for check in findings.values())
    for name, count in by_check.most_common():
        print(f"{count:6} {name}", file=sys.stderr)
    print(f"{len(findings)} findings in {len(failed)} files.", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
