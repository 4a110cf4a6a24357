#!/usr/bin/env python3
"""Engine benchmark: warm-cache cost against sha256sum, and cold-run scaling with --jobs.

Usage: bench/engine_bench.py [--binary build/release/kestrivane] [--corpus bench/corpus] [--reps N]
Holds the engine to two ratios on the corpus: a warm-cache run costs at most 3x reading and
hashing the same files with sha256sum, and a cold run with --jobs 2 reaches at least 1.7x the
throughput of --jobs 1 (meaningful on a machine with two idle cores).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def timed(cmd, cwd):
    start = time.perf_counter()
    status = subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode
    if status not in (0, 1, 2):
        raise RuntimeError(f"{' '.join(cmd)} failed with status {status}")
    return time.perf_counter() - start


def median(cmd, cwd, reps):
    return statistics.median(timed(cmd, cwd) for _ in range(reps))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "kestrivane"))
    parser.add_argument("--corpus", default=os.path.join(ROOT, "bench", "corpus"))
    parser.add_argument("--reps", type=int, default=5)
    args = parser.parse_args()
    args.binary = os.path.abspath(args.binary)
    corpus = os.path.abspath(args.corpus)
    files = sorted(os.path.join(dirpath, name) for dirpath, _, names in os.walk(corpus)
                   for name in names if name.endswith(".swift"))
    with tempfile.TemporaryDirectory() as work:
        base = [args.binary, "--path", corpus, "--format", "none"]
        sha = median(["sha256sum", *files], work, args.reps)
        timed(base + ["--clear-cache"], work)  # fill the cache
        warm = median(base, work, args.reps)
        one = median(base + ["--no-cache", "--jobs", "1"], work, args.reps)
        two = median(base + ["--no-cache", "--jobs", "2"], work, args.reps)
    print(f"files: {len(files)}")
    print(f"sha256sum: {sha:.3f}s  warm cache: {warm:.3f}s  ratio {warm / sha:.2f} (limit 3.00)")
    print(f"cold --jobs 1: {one:.3f}s  --jobs 2: {two:.3f}s  speed-up {one / two:.2f} (floor 1.70)")
    ok = warm <= 3 * sha and one / two >= 1.7
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
