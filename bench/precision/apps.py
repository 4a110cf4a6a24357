#!/usr/bin/env python3
"""Precise mode on real apps: samples findings to judge and measures the judged sample.

The apps of apps.txt (extracted by extract-apps.sh into bench/apps/<half>/<owner>+<name>/)
are analysed by a binary in the default and the precise mode. Two commands:

    bench/precision/apps.py sample  --binary B [--seed N] [--out FILE] [--recall-out FILE]
    bench/precision/apps.py measure --binary B [--judged FILE]

`sample` draws, per half and per rule, up to 15 precise-mode findings (the precision sample)
and up to 15 default-mode findings that precise mode no longer reports (the recall sample),
with a fixed seed, and writes them as CSV rows for a judge: repo, commit, path, line, rule,
an empty verdict and reason, the message, and the file to read.

`measure` matches both modes' findings to apps-judged.csv (repo, commit, path, line, rule,
verdict, reason) and prints, per half, each rule's precision, the volume-weighted precision
(each rule's share true weighted by its findings) and the recall of true default findings.
A dropped true finding is kept when a precise finding not judged false covers its line, or
when apps-covered.csv (repo, path, line, rule, by_line, by_rule, covered, reason) says a judge
found the same barrier reported by the precise finding at by_line (on the same element or its
control: an icon-only button for its image, another call of the same animation). With
`--lost-out FILE`, the true findings still lost are written for that judge, each with the
precise findings of its file.

Standard library only.
"""

from __future__ import annotations

import argparse
import csv
import json
import random
import subprocess
import sys
import tempfile
from collections import defaultdict
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent
PER_RULE = 15
DEFAULT_SEED = 25
JUDGED_FIELDS = ["repo", "commit", "path", "line", "rule", "verdict", "reason"]
SAMPLE_FIELDS = JUDGED_FIELDS + ["sample", "half", "message", "end_line", "file",
                                 "precise_findings_here"]
# Judges may answer with the guide's labels; TP is true, both kinds of FP are false.
VERDICTS = {"true": True, "tp": True, "false": False, "fp": False}


def read_verdict(text: str) -> bool | None:
    """true/false, or the judging guide's labels: TP, and FP with any suffix."""
    word = text.strip().lower()
    return VERDICTS.get("fp" if word.startswith("fp-") else word)


@dataclass(frozen=True)
class App:
    repo: str
    commit: str
    half: str

    @property
    def folder(self) -> str:
        return f"{self.half}/{self.repo.replace('/', '+')}"


@dataclass(frozen=True)
class Key:
    repo: str
    path: str
    line: int
    rule: str


@dataclass
class Finding:
    key: Key
    end_line: int
    message: str


def read_apps(path: Path) -> list[App]:
    apps = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            repo, commit, half = line.split()
            apps.append(App(repo, commit, half))
    return apps


def analyze(binary: Path, root: Path, app: App, precise: bool, jobs: int | None,
            runs: Path | None = None) -> list[Finding]:
    """One analysis of an app; with `runs`, its findings.json is kept there and reused."""
    kept = runs / f"{app.repo.replace('/', '+')}-{'precise' if precise else 'default'}.json" \
        if runs else None
    if kept and kept.exists():
        return read_findings(json.loads(kept.read_text(encoding="utf-8")), root, app)
    with tempfile.TemporaryDirectory(prefix="kestrivane-apps-") as output:
        command = [str(binary), "analyze", "--path", str(root), "--output", output,
                   "--format", "json"]
        command.append("--no-cache")
        if precise:
            command.append("--precise")
        if jobs:
            command += ["--jobs", str(jobs)]
        run = subprocess.run(command, capture_output=True, text=True)
        report = Path(output) / "findings.json"
        if run.returncode not in (0, 1, 2) or not report.exists():
            sys.exit(f"{' '.join(command)} failed with status {run.returncode}:\n{run.stderr}")
        raw = json.loads(report.read_text(encoding="utf-8"))
    if kept:
        kept.parent.mkdir(parents=True, exist_ok=True)
        kept.write_text(json.dumps(raw), encoding="utf-8")
    return read_findings(raw, root, app)


def read_findings(raw: list, root: Path, app: App) -> list[Finding]:
    findings = []
    for item in raw:
        location = item["location"]
        path = Path(location["file"])
        relative = path.relative_to(root) if path.is_absolute() else path
        findings.append(Finding(Key(app.repo, relative.as_posix(), location["start_line"],
                                    item["id"]),
                                location["end_line"], item.get("title", "")))
    return findings


def run_apps(args: argparse.Namespace, apps: list[App]) -> dict[App, tuple[list, list]]:
    results = {}
    for app in apps:
        root = (args.apps_dir / app.folder).resolve()
        if not root.is_dir():
            sys.exit(f"{root}: not extracted; run bench/precision/extract-apps.sh first")
        default = analyze(args.default_binary or args.binary, root, app, False, args.jobs,
                          args.runs)
        precise = analyze(args.binary, root, app, True, args.jobs, args.runs)
        print(f"{app.repo} ({app.half}): {len(default)} default, {len(precise)} precise",
              file=sys.stderr)
        results[app] = (default, precise)
    return results


def covering(finding: Finding, precise: list[Finding]) -> list[Finding]:
    """Precise findings of the same file whose lines hold the finding's first line."""
    return [p for p in precise if p.key.path == finding.key.path
            and p.key.line <= finding.key.line <= max(p.end_line, p.key.line)]


def draw(findings: list[Finding], seed: int, half: str, kind: str) -> list[Finding]:
    by_rule: dict[str, list[Finding]] = defaultdict(list)
    for f in findings:
        by_rule[f.key.rule].append(f)
    drawn = []
    for rule in sorted(by_rule):
        pool = sorted(by_rule[rule], key=lambda f: (f.key.repo, f.key.path, f.key.line))
        rng = random.Random(f"{seed}:{half}:{kind}:{rule}")
        drawn += sorted(rng.sample(pool, min(PER_RULE, len(pool))),
                        key=lambda f: (f.key.repo, f.key.path, f.key.line))
    return drawn


def dedup(findings: list[Finding]) -> list[Finding]:
    seen, result = set(), []
    for f in findings:
        if f.key not in seen:
            seen.add(f.key)
            result.append(f)
    return result


def sample_rows(results: dict[App, tuple[list, list]], args: argparse.Namespace):
    precise_rows, recall_rows = [], []
    for half in sorted({app.half for app in results}):
        apps = [app for app in results if app.half == half]
        commits = {app.repo: app for app in apps}
        precise_all, dropped_all = [], []
        precise_by_repo = {}
        for app in apps:
            default, precise = results[app]
            precise = dedup(precise)
            precise_by_repo[app.repo] = precise
            kept = {f.key for f in precise}
            precise_all += precise
            dropped_all += [f for f in dedup(default) if f.key not in kept]
        for kind, pool, rows in (("precise", precise_all, precise_rows),
                                 ("recall", dropped_all, recall_rows)):
            for f in draw(pool, args.seed, half, kind):
                app = commits[f.key.repo]
                here = "; ".join(f"{p.key.rule}@{p.key.line}-{p.end_line}"
                                 for p in covering(f, precise_by_repo[f.key.repo]))
                rows.append([f.key.repo, app.commit, f.key.path, f.key.line, f.key.rule, "", "",
                             kind, half, f.message, f.end_line,
                             f"bench/apps/{app.folder}/{f.key.path}", here])
    return precise_rows, recall_rows


def write_rows(path: Path, rows: list[list]) -> None:
    with path.open("w", newline="", encoding="utf-8") as handle:
        writer = csv.writer(handle, lineterminator="\n")
        writer.writerow(SAMPLE_FIELDS)
        writer.writerows(rows)
    print(f"{len(rows)} rows written to {path}", file=sys.stderr)


def load_judged(path: Path) -> dict[Key, bool]:
    judged: dict[Key, bool] = {}
    if not path.exists():
        return judged
    with path.open(newline="", encoding="utf-8") as handle:
        reader = csv.DictReader(handle)
        missing = set(JUDGED_FIELDS) - set(reader.fieldnames or [])
        if missing:
            sys.exit(f"{path}: missing columns {', '.join(sorted(missing))}")
        for row in reader:
            where = f"{path}:{reader.line_num}"
            verdict = read_verdict(row["verdict"] or "")
            if verdict is None:
                sys.exit(f"{where}: verdict must be true/false (or TP, FP-...), "
                         f"not {row['verdict']!r}")
            if not (row["reason"] or "").strip():
                sys.exit(f"{where}: every verdict needs a reason")
            key = Key(row["repo"].strip(), row["path"].strip(), int(row["line"]),
                      row["rule"].strip())
            if key in judged and judged[key] != verdict:
                sys.exit(f"{where}: {key} is judged twice with different verdicts")
            judged[key] = verdict
    return judged


@dataclass(frozen=True)
class Cover:
    by: Key  # the precise finding that reports the same barrier


def load_covered(path: Path) -> dict[Key, Cover]:
    covered: dict[Key, Cover] = {}
    if not path.exists():
        return covered
    with path.open(newline="", encoding="utf-8") as handle:
        reader = csv.DictReader(handle)
        for row in reader:
            answer = (row["covered"] or "").strip().lower()
            if answer not in ("yes", "no"):
                sys.exit(f"{path}:{reader.line_num}: covered must be yes or no")
            if not (row["reason"] or "").strip():
                sys.exit(f"{path}:{reader.line_num}: every answer needs a reason")
            if answer == "yes":
                repo, file = row["repo"].strip(), row["path"].strip()
                covered[Key(repo, file, int(row["line"]), row["rule"].strip())] = Cover(
                    Key(repo, file, int(row["by_line"]), row["by_rule"].strip()))
    return covered


LOST_FIELDS = ["repo", "commit", "path", "line", "rule", "by_line", "by_rule", "covered",
               "reason", "message", "file", "precise_in_file"]


def percent(value: float | None) -> str:
    return "-" if value is None else f"{100 * value:.1f} %"


def measure_half(half: str, results: dict[App, tuple[list, list]],
                 judged: dict[Key, bool], covers: dict[Key, Cover],
                 lost_rows: list[list]) -> None:
    apps = [app for app in results if app.half == half]
    reported: dict[str, int] = defaultdict(int)
    both: dict[str, int] = defaultdict(int)  # precise findings the default mode reports too
    dropped: dict[str, int] = defaultdict(int)
    verdicts: dict[str, list[bool]] = defaultdict(list)
    lost: dict[str, list[bool]] = defaultdict(list)  # judged dropped: true and uncovered
    lost_list = []
    for app in apps:
        default, precise = (dedup(x) for x in results[app])
        default_keys = {f.key for f in default}
        precise_keys = {f.key for f in precise}
        for f in precise:
            reported[f.key.rule] += 1
            both[f.key.rule] += f.key in default_keys
            if f.key in judged:
                verdicts[f.key.rule].append(judged[f.key])
        for f in default:
            if f.key in precise_keys:
                continue
            dropped[f.key.rule] += 1
            if f.key not in judged:
                continue
            covered = any(judged.get(p.key) is not False for p in covering(f, precise))
            cover = covers.get(f.key)
            covered = covered or (cover is not None and cover.by in precise_keys
                                  and judged.get(cover.by) is not False)
            is_lost = judged[f.key] and not covered
            lost[f.key.rule].append(is_lost)
            if is_lost:
                lost_list.append(f.key)
                here = "; ".join(f"{p.key.rule}@{p.key.line}-{p.end_line}: {p.message}"
                                 for p in precise if p.key.path == f.key.path)
                lost_rows.append([f.key.repo, app.commit, f.key.path, f.key.line, f.key.rule,
                                  "", "", "", "", f.message, f"bench/apps/{app.folder}/"
                                  f"{f.key.path}", here])

    print(f"\n== {half}: {', '.join(app.repo for app in apps)}")
    print(f"{'rule':36} {'precise':>7} {'judged':>6} {'true':>5} {'precision':>9} | "
          f"{'dropped':>7} {'judged':>6} {'lost':>4} {'est. recall':>11}")
    weighted = weight = 0.0
    kept_true = lost_true = 0.0
    for rule in sorted(set(reported) | set(dropped)):
        v = verdicts.get(rule, [])
        precision = sum(v) / len(v) if v else None
        if precision is not None:
            weighted += precision * reported[rule]
            weight += reported[rule]
        lo = lost.get(rule, [])
        lost_rate = sum(lo) / len(lo) if lo else None
        rule_kept = both[rule] * (precision if precision is not None else 1.0)
        rule_lost = dropped[rule] * (lost_rate or 0.0)
        kept_true += rule_kept
        lost_true += rule_lost
        recall = rule_kept / (rule_kept + rule_lost) if rule_kept + rule_lost else None
        print(f"{rule:36} {reported[rule]:7} {len(v):6} {sum(v):5} {percent(precision):>9} | "
              f"{dropped[rule]:7} {len(lo):6} {sum(lo):4} {percent(recall):>11}")
    total = sum(reported.values())
    print(f"precise findings: {total}; volume-weighted precision "
          f"{percent(weighted / weight if weight else None)} over rules with judgements "
          f"({int(weight)} of {total} findings)")
    print(f"estimated recall of true default findings: "
          f"{percent(kept_true / (kept_true + lost_true) if kept_true + lost_true else None)}"
          f" (a dropped true finding counts as kept when a precise finding not judged false "
          f"covers its line or reports the same barrier)")
    for key in lost_list:
        print(f"  lost: {key.repo} {key.path}:{key.line} {key.rule}")


def parse_args() -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("command", choices=["sample", "measure"])
    parser.add_argument("--binary", required=True, type=Path)
    parser.add_argument("--apps", type=Path, default=HERE / "apps.txt")
    parser.add_argument("--apps-dir", type=Path, default=REPO / "bench" / "apps")
    parser.add_argument("--half", action="append",
                        help="only this half (tuning, held-out); repeatable")
    parser.add_argument("--jobs", type=int)
    parser.add_argument("--default-binary", type=Path,
                        help="binary for the default mode (default: --binary); the default "
                             "output does not depend on precise-mode work")
    parser.add_argument("--runs", type=Path,
                        help="keep each analysis's findings.json here and reuse the ones kept")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--out", type=Path, default=HERE / "apps-to-judge.csv")
    parser.add_argument("--recall-out", type=Path, default=HERE / "apps-recall-to-judge.csv")
    parser.add_argument("--judged", type=Path, default=HERE / "apps-judged.csv")
    parser.add_argument("--covered", type=Path, default=HERE / "apps-covered.csv")
    parser.add_argument("--lost-out", type=Path,
                        help="measure: write the true findings still lost here, for a judge")
    return parser.parse_args()


def main() -> None:
    args = parse_args()
    apps = [a for a in read_apps(args.apps) if not args.half or a.half in args.half]
    results = run_apps(args, apps)
    if args.command == "sample":
        precise_rows, recall_rows = sample_rows(results, args)
        write_rows(args.out, precise_rows)
        write_rows(args.recall_out, recall_rows)
    else:
        judged = load_judged(args.judged)
        covers = load_covered(args.covered)
        print(f"judged: {len(judged)} entries in {args.judged}")
        lost_rows: list[list] = []
        for half in sorted({app.half for app in apps}, reverse=True):
            measure_half(half, results, judged, covers, lost_rows)
        if args.lost_out:
            with args.lost_out.open("w", newline="", encoding="utf-8") as handle:
                writer = csv.writer(handle, lineterminator="\n")
                writer.writerow(LOST_FIELDS)
                writer.writerows(lost_rows)
            print(f"{len(lost_rows)} lost rows written to {args.lost_out}", file=sys.stderr)


if __name__ == "__main__":
    main()
