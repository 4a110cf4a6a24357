#!/usr/bin/env bash
# Static checks, not part of CI: clang-format's check on every source file, then clang-tidy
# (.clang-tidy) on the sources of src/, using the compile commands of a configured build.
# Usage: scripts/lint.sh [BUILD_DIR]   (default: the first build/*/ with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-}"
if [[ -z "$build" ]]; then
  for candidate in build/*/; do
    if [[ -f "$candidate/compile_commands.json" ]]; then
      build="${candidate%/}"
      break
    fi
  done
fi
if [[ -z "$build" || ! -f "$build/compile_commands.json" ]]; then
  echo "lint: no build/*/compile_commands.json; configure a build first (scripts/test.sh)" >&2
  exit 2
fi

mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
  | grep -v '^tests/fixtures/')

echo "lint: clang-format"
clang-format --dry-run --Werror "${sources[@]}"

echo "lint: clang-tidy ($build)"
jobs="${LINT_JOBS:-2}"
git ls-files 'src/*.cpp' \
  | xargs -P "$jobs" -n 8 clang-tidy -p "$build" --quiet
echo "lint: clean"
