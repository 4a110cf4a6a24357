#!/usr/bin/env python3
"""Runs precise mode on the pinned apps and writes, for the checks that run in precise mode
only, the number of findings per app and a seeded sample of them to judge.

    bench/precision/new-checks-sample.py --binary build/release/kestrivane

Writes bench/precision/new-checks-counts.txt and bench/precision/new-checks-to-judge.csv
(repo,commit,path,line,rule,message; paths relative to the app's folder). Only counts are
printed: whoever tunes the checks does not read the held-out half's findings.
"""

import argparse
import csv
import json
import random
import subprocess
import sys
import tempfile
from collections import defaultdict
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
CHECKS = [
    "A11Y.SWIFTUI.TAP_GESTURE_TRAIT",
    "A11Y.UIKIT.TAP_GESTURE_TRAIT",
    "A11Y.SWIFTUI.CONTROL_MISSING_LABEL",
    "A11Y.SWIFTUI.HIDDEN_CONTROL",
    "A11Y.SWIFTUI.GROUP_HIDES_CONTROLS",
    "A11Y.SWIFTUI.DYNAMIC_TYPE_CLAMP",
]


def pinned_apps():
    for line in (HERE / "apps.txt").read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            repo, commit, half = line.split()
            yield repo, commit, half


def findings_of(binary: Path, folder: Path):
    with tempfile.TemporaryDirectory(prefix="kestrivane-new-checks-") as output:
        command = [str(binary), "analyze", "--path", str(folder), "--no-cache", "--precise",
                   "--output", output, "--format", "json"]
        run = subprocess.run(command, capture_output=True, text=True)
        report = Path(output) / "findings.json"
        if run.returncode not in (0, 1, 2) or not report.exists():
            sys.exit(f"{' '.join(command)} failed with status {run.returncode}:\n{run.stderr}")
        raw = json.loads(report.read_text(encoding="utf-8"))
    for item in raw:
        if item["id"] not in CHECKS:
            continue
        path = Path(item["location"]["file"])
        relative = path.relative_to(folder) if path.is_absolute() else path
        yield relative.as_posix(), item["location"]["start_line"], item["id"], item["description"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", type=Path, required=True)
    parser.add_argument("--apps", type=Path, default=ROOT / "bench" / "apps")
    parser.add_argument("--seed", type=int, default=26)
    parser.add_argument("--per-check", type=int, default=15)
    parser.add_argument("--tuning-findings", type=Path,
                        help="also write every finding on the tuning half to this CSV")
    args = parser.parse_args()

    counts = []
    by_half = defaultdict(lambda: defaultdict(list))
    for repo, commit, half in pinned_apps():
        folder = (args.apps / half / repo.replace("/", "+")).resolve()
        per_check = dict.fromkeys(CHECKS, 0)
        for path, line, rule, message in sorted(findings_of(args.binary, folder)):
            per_check[rule] += 1
            by_half[half][rule].append([repo, commit, path, line, rule, message])
        counts.append((repo, half, per_check))

    if args.tuning_findings:
        with open(args.tuning_findings, "w", newline="", encoding="utf-8") as out:
            writer = csv.writer(out)
            for rule in CHECKS:
                writer.writerows(by_half["tuning"][rule])

    rng = random.Random(args.seed)
    rows = []
    for half in sorted(by_half):
        for rule in CHECKS:
            found = by_half[half][rule]
            rows += sorted(rng.sample(found, min(args.per_check, len(found))),
                           key=lambda row: (row[0], row[2], row[3]))

    with open(HERE / "new-checks-to-judge.csv", "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out)
        writer.writerow(["repo", "commit", "path", "line", "rule", "message"])
        writer.writerows(rows)

    lines = [f"# Findings of the precise-mode-only checks per app (seed {args.seed}; "
             f"sample of up to {args.per_check} per check and half in new-checks-to-judge.csv)",
             "repo half " + " ".join(CHECKS)]
    for repo, half, per_check in counts:
        lines.append(f"{repo} {half} " + " ".join(str(per_check[rule]) for rule in CHECKS))
    (HERE / "new-checks-counts.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
