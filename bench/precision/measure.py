#!/usr/bin/env python3
"""Measures how many of kestrivane's findings are real accessibility problems.

Runs the given binary over the real-code corpus and the bundled example app, once in the
default mode and once with --precise, and matches every finding to the judged sample
(judged.csv) by file, line and rule id. For each mode it prints the findings reported, how
many of them are judged, true and false, the precision over the judged ones (true / judged)
and an estimate for all findings (each rule's precision weighted by its findings). For
precise mode it also prints the recall: the judged-true default-mode findings that precise
mode still reports. Findings not judged yet are listed so that a judge can add them.

    bench/precision/measure.py --binary build/release/kestrivane [--corpus DIR]

Standard library only.
"""

from __future__ import annotations

import argparse
import csv
import json
import subprocess
import sys
import tempfile
from collections import defaultdict
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent
EXAMPLES_PREFIX = "examples/"  # marks judged files of the example app (paths within it)
VERDICTS = {"true": True, "false": False}
FIELDS = ["file", "line", "rule", "verdict", "reason"]


@dataclass(frozen=True)
class Key:
    file: str
    line: int
    rule: str


@dataclass
class Finding:
    key: Key
    end_line: int
    snippet: str


def parse_args() -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", required=True, type=Path, help="kestrivane binary")
    parser.add_argument("--corpus", type=Path, default=REPO / "bench" / "real-corpus",
                        help="real-code corpus (bench/precision/fetch-corpus.sh DIR)")
    parser.add_argument("--judged", type=Path, default=HERE / "judged.csv",
                        help="judged sample (default: judged.csv beside this script)")
    parser.add_argument("--examples", type=Path, default=REPO / "examples",
                        help="example app, analysed too unless --no-examples")
    parser.add_argument("--no-examples", action="store_true", help="skip the example app")
    parser.add_argument("--unjudged-csv", type=Path,
                        help="also write the unjudged findings of both modes as judged.csv "
                             "rows with an empty verdict, ready to judge")
    return parser.parse_args()


def load_judged(path: Path) -> dict[Key, bool]:
    judged: dict[Key, bool] = {}
    with path.open(newline="", encoding="utf-8") as handle:
        reader = csv.DictReader(handle)
        if reader.fieldnames != FIELDS:
            sys.exit(f"{path}: the header must be {','.join(FIELDS)}")
        for row in reader:
            where = f"{path}:{reader.line_num}"
            if None in row or None in row.values():
                sys.exit(f"{where}: expected {len(FIELDS)} fields (quote a reason that holds a comma)")
            verdict = VERDICTS.get(row["verdict"].strip().lower())
            if verdict is None:
                sys.exit(f"{where}: verdict must be true or false, not {row['verdict']!r}")
            if not row["reason"].strip():
                sys.exit(f"{where}: every verdict needs a reason")
            try:
                key = Key(row["file"].strip(), int(row["line"]), row["rule"].strip())
            except ValueError:
                sys.exit(f"{where}: line must be a number")
            if key in judged:
                sys.exit(f"{where}: {key.file}:{key.line} {key.rule} is judged twice")
            judged[key] = verdict
    return judged


def knows_precise(binary: Path) -> bool:
    run = subprocess.run([str(binary), "analyze", "--help"], capture_output=True, text=True)
    return "--precise" in run.stdout


def analyze(binary: Path, root: Path, prefix: str, precise: bool) -> list[Finding]:
    """Runs one analysis of root and returns its findings, files named prefix + path in root."""
    with tempfile.TemporaryDirectory(prefix="kestrivane-measure-") as output:
        command = [str(binary), "analyze", "--path", str(root), "--no-cache",
                   "--output", output, "--format", "json"]
        if precise:
            command.append("--precise")
        run = subprocess.run(command, capture_output=True, text=True)
        report = Path(output) / "findings.json"
        # Statuses 1 and 2 mean findings at or above the failing severity: the run worked.
        if run.returncode not in (0, 1, 2) or not report.exists():
            sys.exit(f"{' '.join(command)} failed with status {run.returncode}:\n{run.stderr}")
        raw = json.loads(report.read_text(encoding="utf-8"))
    findings = []
    for item in raw:
        location = item["location"]
        path = Path(location["file"])
        relative = path.relative_to(root) if path.is_absolute() else path
        snippets = item["evidence"]["snippets"]
        findings.append(Finding(
            Key(prefix + relative.as_posix(), location["start_line"], item["id"]),
            location["end_line"], snippets[0]["code"] if snippets else ""))
    return findings


def run_mode(args: argparse.Namespace, precise: bool) -> list[Finding]:
    findings = analyze(args.binary, args.corpus.resolve(), "", precise)
    if not args.no_examples:
        findings += analyze(args.binary, args.examples.resolve(), EXAMPLES_PREFIX, precise)
    return findings


@dataclass
class Tally:
    reported: int = 0
    judged: int = 0
    true: int = 0

    @property
    def false(self) -> int:
        return self.judged - self.true

    def add(self, verdict: bool | None) -> None:
        self.reported += 1
        if verdict is not None:
            self.judged += 1
            self.true += verdict

    def precision(self) -> float | None:
        return self.true / self.judged if self.judged else None


def tally(findings: list[Finding], judged: dict[Key, bool]) -> dict[str, Tally]:
    per_rule: dict[str, Tally] = defaultdict(Tally)
    for finding in findings:
        per_rule[finding.key.rule].add(judged.get(finding.key))
    return per_rule


def estimated_precision(per_rule: dict[str, Tally]) -> float | None:
    """Each rule's judged precision weighted by its findings: the sample is stratified by
    rule, so the plain judged ratio over-weights the rules with few findings."""
    covered = [t for t in per_rule.values() if t.judged]
    reported = sum(t.reported for t in covered)
    if not reported:
        return None
    return sum(t.precision() * t.reported for t in covered) / reported


def percent(value: float | None) -> str:
    return "-" if value is None else f"{100 * value:.1f} %"


def print_mode(name: str, per_rule: dict[str, Tally]) -> None:
    total = Tally()
    for t in per_rule.values():
        total.reported += t.reported
        total.judged += t.judged
        total.true += t.true
    print(f"{name}: {total.reported} findings reported, {total.judged} judged, "
          f"{total.true} true, {total.false} false; precision {percent(total.precision())} "
          f"of judged, estimated {percent(estimated_precision(per_rule))} of all findings")


def recall(default: list[Finding], precise: list[Finding],
           judged: dict[Key, bool]) -> dict[str, tuple[int, int]]:
    """Per rule: (judged-true default findings still reported in precise mode, all of them)."""
    kept = {f.key for f in precise}
    result: dict[str, list[int]] = defaultdict(lambda: [0, 0])
    for key in {f.key for f in default if judged.get(f.key)}:
        result[key.rule][1] += 1
        result[key.rule][0] += key in kept
    return {rule: (k, n) for rule, (k, n) in result.items()}


def dropped_true(default: list[Finding], precise: list[Finding],
                 judged: dict[Key, bool]) -> list[tuple[Key, Finding | None]]:
    """Judged-true default findings that precise mode no longer reports, each with the precise
    finding that now covers its line, if any (a problem reported once, on the enclosing
    construct, instead of twice: an icon-only button instead of its image)."""
    kept = {f.key for f in precise}
    result = []
    for key in sorted({f.key for f in default if judged.get(f.key)} - kept,
                      key=lambda k: (k.file, k.line, k.rule)):
        cover = next((f for f in precise if f.key.file == key.file
                      and f.key.line <= key.line <= f.end_line
                      and judged.get(f.key) is not False), None)
        result.append((key, cover))
    return result


def print_rules(default: dict[str, Tally], precise: dict[str, Tally] | None,
                rule_recall: dict[str, tuple[int, int]]) -> None:
    header = f"{'rule':34} {'reported':>8} {'judged':>6} {'true':>5} {'precision':>9}"
    if precise is not None:
        header += f" | {'reported':>8} {'judged':>6} {'true':>5} {'precision':>9} {'recall':>8}"
    print()
    print(" " * 35 + "default mode" + ("" if precise is None else " " * 26 + "| precise mode"))
    print(header)
    for rule in sorted(set(default) | set(precise or {})):
        d = default.get(rule, Tally())
        line = f"{rule:34} {d.reported:8} {d.judged:6} {d.true:5} {percent(d.precision()):>9}"
        if precise is not None:
            p = precise.get(rule, Tally())
            kept, total = rule_recall.get(rule, (0, 0))
            line += (f" | {p.reported:8} {p.judged:6} {p.true:5} {percent(p.precision()):>9}"
                     f" {percent(kept / total if total else None):>8}")
        print(line)


def unjudged(findings: list[Finding], judged: dict[Key, bool]) -> list[Finding]:
    seen: set[Key] = set()
    result = []
    for finding in findings:
        if finding.key not in judged and finding.key not in seen:
            seen.add(finding.key)
            result.append(finding)
    return result


def write_unjudged(path: Path, findings: list[Finding]) -> None:
    with path.open("w", newline="", encoding="utf-8") as handle:
        writer = csv.writer(handle, lineterminator="\n")
        writer.writerow(FIELDS)
        for f in findings:
            writer.writerow([f.key.file, f.key.line, f.key.rule, "", ""])


def report_precise(default: list[Finding], precise: list[Finding], judged: dict[Key, bool],
                   default_rules: dict[str, Tally]) -> None:
    precise_rules = tally(precise, judged)
    print_mode("precise mode", precise_rules)
    rule_recall = recall(default, precise, judged)
    kept = sum(k for k, _ in rule_recall.values())
    total = sum(n for _, n in rule_recall.values())
    dropped = dropped_true(default, precise, judged)
    covered = sum(cover is not None for _, cover in dropped)
    print(f"precise-mode recall: {kept} of {total} judged-true default findings still "
          f"reported ({percent(kept / total if total else None)}); counting the "
          f"{covered} now reported on an enclosing construct: "
          f"{percent((kept + covered) / total if total else None)}")
    print_rules(default_rules, precise_rules, rule_recall)
    if dropped:
        print(f"\njudged-true default findings that precise mode drops: {len(dropped)}")
        for key, cover in dropped:
            note = f"  (covered by {cover.key.rule} at line {cover.key.line})" if cover else ""
            print(f"  {key.file}:{key.line} {key.rule}{note}")
    pending = unjudged(precise, judged)
    print(f"\nprecise-mode findings not judged yet: {len(pending)}")
    for f in pending:
        print(f"  {f.key.file}:{f.key.line} {f.key.rule}  {f.snippet[:80]!r}")


def report_stale(judged: dict[Key, bool], reported: set[Key], examples: bool) -> None:
    analysed = [k for k in judged if examples or not k.file.startswith(EXAMPLES_PREFIX)]
    stale = sorted((k for k in analysed if k not in reported),
                   key=lambda k: (k.file, k.line, k.rule))
    if stale:
        print(f"\njudged entries reported in neither mode (awaiting a refinement, or stale "
              f"after a corpus or rule change): {len(stale)}")
        for key in stale:
            print(f"  {key.file}:{key.line} {key.rule}")


def main() -> None:
    args = parse_args()
    if not args.binary.exists():
        sys.exit(f"{args.binary}: no such binary")
    if not args.corpus.is_dir():
        sys.exit(f"{args.corpus}: no corpus here; run bench/precision/fetch-corpus.sh first")
    judged = load_judged(args.judged)

    has_precise = knows_precise(args.binary)
    default = run_mode(args, precise=False)
    precise = run_mode(args, precise=True) if has_precise else []
    default_rules = tally(default, judged)
    print(f"judged sample: {len(judged)} entries ({sum(judged.values())} true) in {args.judged}")
    print_mode("default mode", default_rules)
    if has_precise:
        report_precise(default, precise, judged, default_rules)
    else:
        print("precise mode: unavailable (this binary has no --precise)")
        print_rules(default_rules, None, {})

    report_stale(judged, {f.key for f in default + precise}, not args.no_examples)
    if args.unjudged_csv:
        pending = unjudged(default + precise, judged)
        write_unjudged(args.unjudged_csv, pending)
        print(f"\n{len(pending)} unjudged findings written to {args.unjudged_csv}")


if __name__ == "__main__":
    main()
