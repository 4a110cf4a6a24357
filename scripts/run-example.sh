#!/usr/bin/env bash
# Bootstraps what the product needs (no test tools), builds the release binary alone and
# analyses the bundled example app. Further arguments go to kestrivane (for example
# --format md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIVANE_TESTS=OFF \
  -DKESTRIVANE_DEV_TOOLS=OFF >/dev/null
cmake --build build/release --target kestrivane
status=0
build/release/kestrivane analyze --path examples "$@" || status=$?
# Findings in the example are intended: statuses 1 and 2 mean the run worked.
if ((status == 1 || status == 2)); then exit 0; fi
exit "$status"
