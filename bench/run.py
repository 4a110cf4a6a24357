#!/usr/bin/env python3
"""Benchmarks kestrivane against its floor (tree-sitter's own parse) and a peer (ast-grep).

Usage: bench/run.py [--reps N] [--corpus DIR] [--against BINARY]
Builds the release binaries, generates (or reuses) the corpora, installs ast-grep into
bench/.tools, then runs every measurement side by side, N times each, and prints medians,
the ratios we hold ourselves to, and peak memory. Everything runs in this one invocation so
the ratios compare like with like on a noisy machine. With --against, the warm-cache runs of
another kestrivane binary (a release build of an earlier commit, say) are measured among
them, each with its own cache, and compared with this build's.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")
TOOLS = os.path.join(ROOT, "bench", ".tools")
AST_GREP_VERSION = "0.51.1"


def run(cmd, **kwargs):
    subprocess.run(cmd, check=True, **kwargs)


def prepare(corpus, dense_corpus):
    run([os.path.join(ROOT, "scripts", "bootstrap.sh")])
    run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
        stdout=subprocess.DEVNULL)
    run(["cmake", "--build", BUILD, "--target", "kestrivane", "FloorBench", "SyntaxBench"])
    generator = os.path.join(ROOT, "bench", "corpus.py")
    run([sys.executable, generator, "--out", corpus])  # reuses an up-to-date corpus
    run([sys.executable, generator, "--out", dense_corpus, "--profile", "dense"])
    ast_grep = os.path.join(TOOLS, "node_modules", ".bin", "ast-grep")
    if not os.path.exists(ast_grep):
        run(["npm", "install", "--prefix", TOOLS, f"@ast-grep/cli@{AST_GREP_VERSION}",
             "--no-audit", "--no-fund", "--loglevel=error"])
    return ast_grep


def measure(cmd, cwd):
    """Wall time in seconds and peak resident memory in MB of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1, 2):
        raise RuntimeError(f"{cmd[0]} failed with status {code}")
    return elapsed, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--corpus", default=os.path.join(ROOT, "bench", "corpus"))
    parser.add_argument("--dense-corpus", default=os.path.join(ROOT, "bench", "corpus-dense"))
    parser.add_argument("--against", help="another kestrivane binary to compare warm runs with")
    args = parser.parse_args()
    corpus = os.path.abspath(args.corpus)
    dense_corpus = os.path.abspath(args.dense_corpus)
    ast_grep = prepare(corpus, dense_corpus)

    kestrivane = os.path.join(BUILD, "kestrivane")
    floor = os.path.join(BUILD, "bench", "FloorBench")
    jobs = str(min(8, os.cpu_count() or 1))
    def swift_files(root):
        return sorted(os.path.join(d, f) for d, _, names in os.walk(root)
                      for f in names if f.endswith(".swift"))

    files = swift_files(corpus)
    size_mb = sum(os.path.getsize(f) for f in files) / 1024 / 1024
    work = tempfile.mkdtemp(prefix="kestrivane-bench-")
    dense_work = os.path.join(work, "dense")  # its own working directory, so its own cache
    os.makedirs(dense_work)
    list_file = os.path.join(work, "files.txt")
    dense_list_file = os.path.join(work, "dense-files.txt")
    with open(list_file, "w") as out:
        out.write("\0".join(files))
    with open(dense_list_file, "w") as out:
        out.write("\0".join(swift_files(dense_corpus)))

    def analyze(*extra, root=corpus, binary=kestrivane):
        return [binary, "analyze", "--path", root, "--output",
                os.path.join(work, "reports"), *extra]

    commands = {
        "kestrivane --no-cache, 1 job": (analyze("--no-cache", "--jobs", "1"), work),
        f"kestrivane --no-cache, {jobs} jobs": (analyze("--no-cache", "--jobs", jobs), work),
        "parse only (1 thread)": ([floor, "parse", corpus], work),
        "parse + lower + walk (1 thread)": ([floor, "lower", corpus], work),
        "kestrivane, warm cache": (analyze(), work),
        "sha256sum": (["sh", "-c", f"xargs -0 sha256sum < {list_file}"], work),
        "ast-grep, 1 thread": ([ast_grep, "scan", "-j", "1", corpus],
                               os.path.join(ROOT, "bench", "ast-grep")),
        f"ast-grep, {jobs} threads": ([ast_grep, "scan", "-j", jobs, corpus],
                                      os.path.join(ROOT, "bench", "ast-grep")),
        "dense corpus: kestrivane, warm cache": (analyze(root=dense_corpus), dense_work),
        "dense corpus: sha256sum": (["sh", "-c", f"xargs -0 sha256sum < {dense_list_file}"],
                                    dense_work),
    }
    if args.against:
        against = os.path.abspath(args.against)
        against_work = os.path.join(work, "against")  # caches of their own
        against_dense_work = os.path.join(against_work, "dense")
        os.makedirs(against_dense_work)
        commands["other build: kestrivane, warm cache"] = (analyze(binary=against), against_work)
        commands["other build: dense corpus, warm cache"] = (
            analyze(root=dense_corpus, binary=against), against_dense_work)
    for name, (cmd, cwd) in commands.items():  # fills the caches for the warm-cache runs
        if "warm cache" in name:
            measure(cmd, cwd)

    times = {name: [] for name in commands}
    memory = {name: 0.0 for name in commands}
    for _ in range(args.reps):
        for name, (cmd, cwd) in commands.items():  # interleaved, so noise spreads evenly
            elapsed, peak = measure(cmd, cwd)
            times[name].append(elapsed)
            memory[name] = max(memory[name], peak)
    shutil.rmtree(work, ignore_errors=True)

    median = {name: statistics.median(values) for name, values in times.items()}
    print(f"corpus: {len(files)} files, {size_mb:.1f} MB; {args.reps} repetitions; "
          f"{os.cpu_count()} cores; {time.strftime('%Y-%m-%d')}")
    print(f"{'measurement':40} {'median s':>9} {'peak MB':>8}")
    for name in commands:
        print(f"{name:40} {median[name]:9.3f} {memory[name]:8.1f}")

    def ratio(label, a, b, target):
        value = median[a] / median[b]
        verdict = "met" if value <= target else "MISSED"
        print(f"{label:52} {value:6.2f}  (target <= {target}: {verdict})")

    print()
    ratio("full analysis, 1 job / parse only", "kestrivane --no-cache, 1 job",
          "parse only (1 thread)", 1.35)
    ratio("parse + lower + walk / parse only", "parse + lower + walk (1 thread)",
          "parse only (1 thread)", 1.25)
    ratio("kestrivane / ast-grep, 1 thread", "kestrivane --no-cache, 1 job",
          "ast-grep, 1 thread", 1.3)
    ratio(f"kestrivane / ast-grep, {jobs} threads", f"kestrivane --no-cache, {jobs} jobs",
          f"ast-grep, {jobs} threads", 1.3)
    ratio("warm cache / sha256sum", "kestrivane, warm cache", "sha256sum", 3.0)
    scaling = median["kestrivane --no-cache, 1 job"] / median[f"kestrivane --no-cache, {jobs} jobs"]
    print(f"{'cold run speed-up, ' + jobs + ' jobs over 1 job':52} {scaling:6.2f}  (target >= 1.7 "
          f"on 2 idle cores: {'met' if scaling >= 1.7 else 'MISSED'})")
    dense = median["dense corpus: kestrivane, warm cache"] / median["dense corpus: sha256sum"]
    print(f"{'dense corpus: warm cache / sha256sum':52} {dense:6.2f}  (stress reading, no target)")
    if args.against:
        for label, mine, theirs in [
                ("warm cache, this build / other build", "kestrivane, warm cache",
                 "other build: kestrivane, warm cache"),
                ("dense corpus: warm cache, this build / other build",
                 "dense corpus: kestrivane, warm cache", "other build: dense corpus, warm cache")]:
            print(f"{label:52} {median[mine] / median[theirs]:6.2f}  (at most 1 when this build "
                  f"is no slower)")
    peak = memory[f"kestrivane --no-cache, {jobs} jobs"]
    print(f"{'peak memory, default jobs (MB)':52} {peak:6.1f}  (target < 150: "
          f"{'met' if peak < 150 else 'MISSED'})")

    # The syntax tree's own memory against the size of the files it was built from, and the
    # native front end's speed against tree-sitter's parse, on the generated corpus and, when
    # bench/precision/fetch-corpus.sh has fetched it, on the real-code corpus.
    real_corpus = os.path.join(ROOT, "bench", "real-corpus")
    for name, root in (("generated corpus", corpus), ("real-code corpus", real_corpus)):
        if not os.path.isdir(root):
            continue
        syntax = subprocess.run([os.path.join(BUILD, "bench", "SyntaxBench"), root, "3"],
                                check=True, capture_output=True, text=True).stdout
        print(f"\n{name} (SyntaxBench, 1 thread, files in memory):")
        for line in syntax.splitlines():
            if line.startswith(("tree memory", "native", "tree-sitter parse only:")):
                print(line)


if __name__ == "__main__":
    main()
