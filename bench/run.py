#!/usr/bin/env python3
"""Benchmarks kestrivane against tree-sitter's bare parse and a peer (ast-grep).

Usage: bench/run.py [--reps N] [--corpus DIR] [--real-corpus DIR] [--against BINARY]
                    [--precise] [--extra-corpus LABEL=DIR]
Builds the release binaries, generates (or reuses) the generated corpora, installs ast-grep
into bench/.tools, then runs every measurement on the generated corpus and on the real-code
corpus (bench/real-corpus, which scripts/bootstrap.sh --tests fetches; left out when absent)
side by side, N times each, interleaved, and prints medians, peak memory and the ratios we
hold ourselves to. Everything runs in this one invocation so the ratios compare like with
like on a noisy machine. With --against, another kestrivane binary (a release build of an
earlier commit, say) is measured among them, cold and with a warm cache of its own, and this
build's time and peak memory are compared with that build's.
"""
import argparse
import json
import os
import re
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
AST_GREP_CONFIG = os.path.join(ROOT, "bench", "ast-grep")


def run(cmd, **kwargs):
    subprocess.run(cmd, check=True, **kwargs)


def prepare(corpus, dense_corpus):
    run([os.path.join(ROOT, "scripts", "bootstrap.sh"), "--tests"])  # also the real-code corpus
    run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
         "-DKESTRIVANE_TESTS=OFF", "-DKESTRIVANE_DEV_TOOLS=ON"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", BUILD, "--target", "kestrivane", "FloorBench", "SyntaxBench"])
    generator = os.path.join(ROOT, "bench", "corpus.py")
    run([sys.executable, generator, "--out", corpus])  # reuses an up-to-date corpus
    run([sys.executable, generator, "--out", dense_corpus, "--profile", "dense"])
    ast_grep = os.path.join(TOOLS, "node_modules", ".bin", "ast-grep")
    if not os.path.exists(ast_grep):
        run(["npm", "install", "--prefix", TOOLS, f"@ast-grep/cli@{AST_GREP_VERSION}",
             "--no-audit", "--no-fund", "--loglevel=error"])
    return ast_grep


# GNU time reports the peak memory of the command alone. Measured by this script's own wait,
# the peak would include this Python process's, which the child inherits as it starts.
GNU_TIME = shutil.which("time", path="/usr/bin:/bin")


def measure(cmd, cwd, capture=False):
    """Wall time and CPU time (user + system) in seconds, peak resident memory in MB and, if
    asked, the standard output of one run."""
    with tempfile.NamedTemporaryFile("r") as peak_file:
        wrapped = [GNU_TIME, "-f", "%M", "-o", peak_file.name, *cmd] if GNU_TIME else cmd
        start = time.perf_counter()
        process = subprocess.Popen(wrapped, cwd=cwd, stderr=subprocess.DEVNULL, text=True,
                                   stdout=subprocess.PIPE if capture else subprocess.DEVNULL)
        output = ""
        if capture:
            output = process.stdout.read()
            process.stdout.close()
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        cpu = usage.ru_utime + usage.ru_stime
        peak_kb = usage.ru_maxrss
        if GNU_TIME:
            peak_kb = int(peak_file.read().split()[-1])
    if process.returncode not in (0, 1, 2):  # 1 and 2: findings, not failures
        raise RuntimeError(f"{' '.join(cmd)} failed with status {process.returncode}")
    return elapsed, cpu, peak_kb / 1024.0, output


def swift_files(root):
    return sorted(os.path.join(d, f) for d, _, names in os.walk(root)
                  for f in names if f.endswith(".swift"))


class Corpus:
    """One corpus's files, its own working directories (so its own caches) and commands."""

    def __init__(self, label, root, work):
        self.label = label
        self.root = root
        self.files = swift_files(root)
        self.megabytes = sum(os.path.getsize(f) for f in self.files) / 1024 / 1024
        self.work = os.path.join(work, label)
        self.against_work = os.path.join(self.work, "against")  # the other build's cache
        os.makedirs(self.against_work)
        self.list_file = os.path.join(self.work, "files.txt")
        with open(self.list_file, "w") as out:
            out.write("\0".join(self.files))

    def analyze(self, binary, *extra):
        mode = ["--precise"] if PRECISE else []
        return [binary, "analyze", "--path", self.root, "--output",
                os.path.join(self.work, "reports"), *mode, *extra]


# Precise mode's checks beyond the specified rules; --precise measures their cost by running
# once more with them switched off.
PRECISE_ONLY_CHECKS = ["A11Y.SWIFTUI.TAP_GESTURE_TRAIT", "A11Y.UIKIT.TAP_GESTURE_TRAIT",
                       "A11Y.SWIFTUI.CONTROL_MISSING_LABEL", "A11Y.SWIFTUI.HIDDEN_CONTROL",
                       "A11Y.SWIFTUI.GROUP_HIDES_CONTROLS", "A11Y.SWIFTUI.DYNAMIC_TYPE_CLAMP"]
PRECISE = False


def write_checks_off_config(work):
    path = os.path.join(work, "precise-checks-off.json")
    with open(path, "w") as out:
        json.dump({"rules": {rule: {"enabled": False} for rule in PRECISE_ONLY_CHECKS}}, out)
    return path


# Row names of the measurements each corpus gets; JOBS is filled in by main().
COLD_1 = "kestrivane --no-cache, 1 job"
COLD_N = "kestrivane --no-cache, {jobs} jobs"
TS_PARSE = "tree-sitter parse alone (1 thread)"
NATIVE = "native parse into our tree + walk (1 thread)"
WARM = "kestrivane, warm cache"
SHA = "sha256sum"
GREP_1 = "ast-grep, 1 thread"
GREP_N = "ast-grep, {jobs} threads"
IN_MEMORY = "SyntaxBench, files in memory (1 rep)"
OTHER_COLD_1 = "other build: --no-cache, 1 job"
OTHER_COLD_N = "other build: --no-cache, {jobs} jobs"
OTHER_WARM = "other build: warm cache"
CHECKS_OFF_COLD_1 = "precise, its own checks off: --no-cache, 1 job"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--corpus", default=os.path.join(ROOT, "bench", "corpus"))
    parser.add_argument("--dense-corpus", default=os.path.join(ROOT, "bench", "corpus-dense"))
    parser.add_argument("--real-corpus", default=os.path.join(ROOT, "bench", "real-corpus"),
                        help="the real-code corpus (bench/precision/fetch-corpus.sh)")
    parser.add_argument("--against", help="another kestrivane binary to compare runs with")
    parser.add_argument("--precise", action="store_true",
                        help="analyse in precise mode (this build and the other)")
    parser.add_argument("--extra-corpus", action="append", default=[], metavar="LABEL=DIR",
                        help="one more corpus to measure on (repeatable)")
    args = parser.parse_args()
    global PRECISE
    PRECISE = args.precise
    generated_root = os.path.abspath(args.corpus)
    dense_root = os.path.abspath(args.dense_corpus)
    real_root = os.path.abspath(args.real_corpus)
    ast_grep = prepare(generated_root, dense_root)

    kestrivane = os.path.join(BUILD, "kestrivane")
    floor = os.path.join(BUILD, "bench", "FloorBench")
    syntax_bench = os.path.join(BUILD, "bench", "SyntaxBench")
    against = os.path.abspath(args.against) if args.against else None
    jobs = str(min(8, os.cpu_count() or 1))
    rows = [name.format(jobs=jobs) for name in
            (COLD_1, COLD_N, TS_PARSE, NATIVE, WARM, SHA, GREP_1, GREP_N, IN_MEMORY)]
    if against:
        rows += [name.format(jobs=jobs) for name in (OTHER_COLD_1, OTHER_COLD_N, OTHER_WARM)]
    if PRECISE:
        rows.append(CHECKS_OFF_COLD_1)
    cold_n, grep_n = COLD_N.format(jobs=jobs), GREP_N.format(jobs=jobs)
    other_cold_n = OTHER_COLD_N.format(jobs=jobs)

    work = tempfile.mkdtemp(prefix="kestrivane-bench-")
    corpora = [Corpus("generated", generated_root, work)]
    if os.path.isdir(real_root) and swift_files(real_root):
        corpora.append(Corpus("real-code", real_root, work))
    else:
        print(f"no real-code corpus at {real_root} (bench/precision/fetch-corpus.sh fetches it)")
    for extra in args.extra_corpus:
        label, _, folder = extra.partition("=")
        corpora.append(Corpus(label, os.path.abspath(folder), work))
    checks_off = write_checks_off_config(work) if PRECISE else None
    dense = Corpus("dense", dense_root, work)

    commands = {}  # (row, corpus label) -> (command, working directory)
    for corpus in corpora:
        def add(row, cmd, cwd=corpus.work):
            commands[(row, corpus.label)] = (cmd, cwd)
        add(COLD_1, corpus.analyze(kestrivane, "--no-cache", "--jobs", "1"))
        add(cold_n, corpus.analyze(kestrivane, "--no-cache", "--jobs", jobs))
        add(TS_PARSE, [floor, "parse", corpus.root])
        add(NATIVE, [floor, "native", corpus.root])
        add(WARM, corpus.analyze(kestrivane))
        add(SHA, ["sh", "-c", f"xargs -0 sha256sum < {corpus.list_file}"])
        add(GREP_1, [ast_grep, "scan", "-j", "1", corpus.root], AST_GREP_CONFIG)
        add(grep_n, [ast_grep, "scan", "-j", jobs, corpus.root], AST_GREP_CONFIG)
        add(IN_MEMORY, [syntax_bench, corpus.root, "1"])
        if against:
            add(OTHER_COLD_1, corpus.analyze(against, "--no-cache", "--jobs", "1"))
            add(other_cold_n, corpus.analyze(against, "--no-cache", "--jobs", jobs))
            add(OTHER_WARM, corpus.analyze(against), corpus.against_work)
        if PRECISE:
            add(CHECKS_OFF_COLD_1,
                corpus.analyze(kestrivane, "--no-cache", "--jobs", "1", "--config", checks_off))
    commands[(WARM, "dense")] = (dense.analyze(kestrivane), dense.work)
    commands[(SHA, "dense")] = (["sh", "-c", f"xargs -0 sha256sum < {dense.list_file}"],
                                dense.work)
    if against:
        commands[(OTHER_WARM, "dense")] = (dense.analyze(against), dense.against_work)
    for (row, _), (cmd, cwd) in commands.items():  # fills the caches for the warm-cache runs
        if "warm cache" in row:
            measure(cmd, cwd)

    times = {key: [] for key in commands}
    cpu_times = {key: [] for key in commands}
    memory = {key: 0.0 for key in commands}
    in_memory = {corpus.label: {"tree-sitter": [], "native": []} for corpus in corpora}
    for _ in range(args.reps):
        for key, (cmd, cwd) in commands.items():  # interleaved, so noise spreads evenly
            elapsed, cpu, peak, output = measure(cmd, cwd, capture=key[0] == IN_MEMORY)
            times[key].append(elapsed)
            cpu_times[key].append(cpu)
            memory[key] = max(memory[key], peak)
            if key[0] == IN_MEMORY:
                in_memory[key[1]]["tree-sitter"].append(
                    float(re.search(r"tree-sitter parse only:\s+([\d.]+) ms", output)[1]))
                in_memory[key[1]]["native"].append(
                    float(re.search(r"native lex \+ parse \+ tree:\s+([\d.]+) ms", output)[1]))
    # One more in-process reading per corpus for the tree sizes; not timed.
    syntax_report = {
        corpus.label: measure([syntax_bench, corpus.root, "1"], work, capture=True)[3]
        for corpus in corpora}
    shutil.rmtree(work, ignore_errors=True)

    median = {key: statistics.median(values) for key, values in times.items()}
    median_cpu = {key: statistics.median(values) for key, values in cpu_times.items()}
    labels = [corpus.label for corpus in corpora]
    print(f"{args.reps} repetitions, interleaved; {os.cpu_count()} cores; "
          f"{time.strftime('%Y-%m-%d')}")
    for corpus in corpora + [dense]:
        print(f"{corpus.label} corpus: {len(corpus.files)} files, {corpus.megabytes:.1f} MB "
              f"({corpus.root})")
    print()
    # Wall time is what a user waits; CPU time is what a shared, busy machine sways least.
    def cells(key):
        return f"  {median[key]:8.3f} {median_cpu[key]:8.3f} {memory[key]:8.1f}"

    print(f"{'':45}" + "".join(f"  {label + ' corpus':^26}" for label in labels))
    print(f"{'measurement (medians)':45}" + f"  {'wall s':>8} {'CPU s':>8} {'peak MB':>8}" *
          len(labels))
    for row in rows:
        print(f"{row:45}" + "".join(cells((row, label)) for label in labels))
    for row in [WARM, SHA] + ([OTHER_WARM] if against else []):
        print(f"{'dense corpus: ' + row:45}{cells((row, 'dense'))}")

    print(f"\n{'ratio':56}" + "".join(f"{label:>11}" for label in labels) + "  target")

    def line(label, values, target=None, meets=None):
        cells = "".join(f"{value:11.2f}" for value in values)
        verdicts = ""
        if meets:
            verdicts = ": " + ", ".join("met" if meets(value) else "MISSED" for value in values)
        print(f"{label:56}{cells}  {target or 'no target'}{verdicts}")

    def ratio(label, mine, theirs, target=None, meets=None):
        line(label, [median[(mine, c)] / median[(theirs, c)] for c in labels], target, meets)

    speed_ups = [statistics.median(in_memory[c]["tree-sitter"]) /
                 statistics.median(in_memory[c]["native"]) for c in labels]
    line("native lex + parse + tree, x faster than tree-sitter", speed_ups, ">= 15x",
         lambda value: value >= 15)
    ratio("full analysis, 1 job / tree-sitter parse alone", COLD_1, TS_PARSE, "<= 0.3",
          lambda value: value <= 0.3)
    line("  the same in CPU time", [median_cpu[(COLD_1, c)] / median_cpu[(TS_PARSE, c)]
                                    for c in labels], "reading")
    ratio("parse into our tree + walk / tree-sitter parse", NATIVE, TS_PARSE,
          "reading, whole programs")
    ratio("kestrivane / ast-grep, 1 thread", COLD_1, GREP_1, "<= 1.3",
          lambda value: value <= 1.3)
    ratio(f"kestrivane / ast-grep, {jobs} threads", cold_n, grep_n, "<= 1.3",
          lambda value: value <= 1.3)
    ratio("warm cache / sha256sum", WARM, SHA, "<= 3.0", lambda value: value <= 3.0)
    line(f"cold run speed-up, {jobs} jobs over 1 job",
         [median[(COLD_1, c)] / median[(cold_n, c)] for c in labels], ">= 1.7 on idle cores",
         lambda value: value >= 1.7)
    line(f"  CPU time, {jobs} jobs / 1 job",
         [median_cpu[(cold_n, c)] / median_cpu[(COLD_1, c)] for c in labels], "reading")
    line(f"peak memory, {jobs} jobs, no cache (MB)", [memory[(cold_n, c)] for c in labels],
         "< 150", lambda value: value < 150)
    line("syntax tree memory on top of the text / file bytes",
         [float(re.search(r"native tree:.* without the text ([\d.]+)x", syntax_report[c])[1])
          for c in labels], "<= 3", lambda value: value <= 3)
    dense_ratio = median[(WARM, "dense")] / median[(SHA, "dense")]
    print(f"{'dense corpus: warm cache / sha256sum':56}{dense_ratio:11.2f}  stress reading, "
          f"no target")
    if PRECISE:
        ratio("precise: with its own checks / without them, 1 job", COLD_1, CHECKS_OFF_COLD_1,
              "<= 1.05", lambda value: value <= 1.05)
        line("  the same in CPU time", [median_cpu[(COLD_1, c)] /
                                        median_cpu[(CHECKS_OFF_COLD_1, c)] for c in labels],
             "<= 1.05", lambda value: value <= 1.05)
    if against:
        print("\nthis build / other build (at most 1 when this build is no slower, no bigger)")
        ratio("cold, 1 job: time", COLD_1, OTHER_COLD_1)
        line("cold, 1 job: CPU time", [median_cpu[(COLD_1, c)] / median_cpu[(OTHER_COLD_1, c)]
                                       for c in labels])
        ratio(f"cold, {jobs} jobs: time", cold_n, other_cold_n)
        line(f"cold, {jobs} jobs: peak memory",
             [memory[(cold_n, c)] / memory[(other_cold_n, c)] for c in labels], "<= 1",
             lambda value: value <= 1.0)
        ratio("warm cache: time", WARM, OTHER_WARM)
        line("warm cache: peak memory",
             [memory[(WARM, c)] / memory[(OTHER_WARM, c)] for c in labels])
        print(f"{'dense corpus: warm cache: time':56}"
              f"{median[(WARM, 'dense')] / median[(OTHER_WARM, 'dense')]:11.2f}")

    # The in-process figures: tree-sitter's bare parse against the native front end, and the
    # memory the product's tree holds against the size of the files it was built from.
    for label in labels:
        print(f"\n{label} corpus (SyntaxBench, 1 thread, files in memory; times of one run):")
        for text in syntax_report[label].splitlines():
            if text.startswith(("tree-sitter", "native", "oracle")):
                print(text)


if __name__ == "__main__":
    main()
