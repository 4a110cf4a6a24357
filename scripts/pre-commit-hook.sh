#!/usr/bin/env bash
# Runs kestrivane for pre-commit on the files it passes (after any hook `args`), from the
# repository root, without writing a cache into the work tree.
#
# kestrivane exits 1 both when every finding is below --fail-on and when the run itself
# failed (an unwritable output folder, a file that cannot be read); only a failed run prints
# an "Error: " line on standard error. The hook passes the first case (the findings are
# shown) and fails on the second, and on every other status but 0.
set -uo pipefail
if ! command -v kestrivane >/dev/null 2>&1; then
  echo "kestrivane is not on PATH: install it (see its README) to run this hook" >&2
  exit 1
fi

# pre-commit appends the staged files after the hook's args. With `types: [swift]` they are
# the trailing arguments ending in ".swift"; "--" goes before them, so that a file named
# "-x.swift" is not taken for an option, nor a file for a value of an option before it.
# (Written for bash 3.2 as well, macOS's own: no expansion of an empty array under `set -u`.)
first_file=$#
while ((first_file > 0)) && [[ "${!first_file}" == *.swift ]]; do
  first_file=$((first_file - 1))
done
options=()
files=()
index=0
for argument in "$@"; do
  index=$((index + 1))
  if ((index <= first_file)); then options+=("$argument"); else files+=("$argument"); fi
done

errors=$(mktemp "${TMPDIR:-/tmp}/kestrivane-hook.XXXXXX") || exit 1
trap 'rm -f "$errors"' EXIT
kestrivane analyze --path . --format xcode --no-cache "${options[@]+"${options[@]}"}" \
  -- "${files[@]+"${files[@]}"}" 2>"$errors"
status=$?
cat "$errors" >&2
if [[ $status == 1 ]] && ! grep -q '^Error: ' "$errors"; then
  exit 0
fi
exit "$status"
