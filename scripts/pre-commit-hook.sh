#!/usr/bin/env bash
# Runs kestrivane for pre-commit on the files it passes (after any hook `args`), from the
# repository root, without writing a cache into the work tree. kestrivane exits 1 when every
# finding is below --fail-on: the hook then passes and only shows them.
set -uo pipefail
if ! command -v kestrivane >/dev/null 2>&1; then
  echo "kestrivane is not on PATH: install it (see its README) to run this hook" >&2
  exit 1
fi
kestrivane analyze --path . --format xcode --no-cache "$@"
status=$?
if [[ $status == 1 ]]; then
  exit 0
fi
exit "$status"
