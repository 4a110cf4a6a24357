#!/usr/bin/env python3
"""Lists the files the native parser finds damage in: the next shape to fix, one command away.

Usage: bench/damage-report.py [--no-build] [--build DIR] FOLDER...
Builds kestrivane-syntax-diff in build/release (a Release build without tests) unless told
not to, then, for each folder, prints every .swift file with damage under it: the position of
its first damage, what the parser met there, and the text of that line. Ends with a table of
files and damaged files per folder. The exit status is 1 when any file is damaged.

  bench/damage-report.py bench/real-corpus bench/apps/tuning/* bench/apps/held-out/*
"""
import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = "kestrivane-syntax-diff"


def build(build_dir):
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", "-DKESTRIVANE_TESTS=OFF",
                    "-DKESTRIVANE_DEV_TOOLS=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", TOOL], check=True,
                   stdout=subprocess.DEVNULL)


def report(tool, folder):
    """Prints the folder's damaged files; returns (files, damaged)."""
    output = subprocess.run([tool, "--damage-only", folder], check=True, text=True,
                            stdout=subprocess.PIPE, errors="replace").stdout
    lines = output.splitlines()
    counts = re.fullmatch(r"files: (\d+), damaged: (\d+)", lines[-1] if lines else "")
    if not counts:
        raise RuntimeError(f"{TOOL} printed no counts for {folder}")
    files, damaged = int(counts.group(1)), int(counts.group(2))
    print(f"== {folder}: {damaged} of {files} files damaged")
    prefix = os.path.join(folder, "")
    for line in lines[:-1]:
        # Paths relative to the folder keep the lines short.
        print(line[len(prefix):] if line.startswith(prefix) else line)
    return files, damaged


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="+", metavar="FOLDER")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"),
                        help="the build directory (default: build/release)")
    parser.add_argument("--no-build", action="store_true",
                        help=f"use the {TOOL} already in the build directory")
    args = parser.parse_args()
    if not args.no_build:
        build(args.build)
    tool = os.path.join(args.build, TOOL)
    totals = []
    for folder in args.folders:
        totals.append((folder, *report(tool, os.path.normpath(folder))))
        print()
    width = max(len(folder) for folder, _, _ in totals)
    print(f"{'folder':<{width}}  {'files':>7}  {'damaged':>7}")
    for folder, files, damaged in totals:
        print(f"{folder:<{width}}  {files:>7}  {damaged:>7}")
    if len(totals) > 1:
        print(f"{'total':<{width}}  {sum(t[1] for t in totals):>7}  "
              f"{sum(t[2] for t in totals):>7}")
    return 1 if any(damaged for _, _, damaged in totals) else 0


if __name__ == "__main__":
    sys.exit(main())
