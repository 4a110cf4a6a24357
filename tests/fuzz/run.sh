#!/usr/bin/env bash
# Builds the fuzz targets with clang into build/fuzz and runs each for a bounded time.
# Usage: tests/fuzz/run.sh [seconds-per-target]   (default 60)
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: fuzz targets skipped"
  exit 0
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DKESTRIVANE_FUZZ=ON -DKESTRIVANE_TESTS=OFF \
  -DKESTRIVANE_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
targets=$(sed -n 's/^add_kestrivane_fuzzer(\([A-Za-z0-9_]*\).*/\1/p' "$root/tests/fuzz/CMakeLists.txt")
status=0
for target in $targets; do
  # A target that does not build is reported and the others still run.
  if ! cmake --build "$build" -j2 --target "$target"; then
    echo "== $target: build failed"
    status=1
    continue
  fi
  corpus="$root/tests/fuzz/corpus/${target#fuzz_}"
  work="$build/corpus/${target}"
  mkdir -p "$work"
  seeds=()
  [ -d "$corpus" ] && seeds+=("$corpus")
  # Both parsers read the same Swift: the native one also starts from the tree-sitter seeds.
  [ "$target" = fuzz_native_parser ] && seeds+=("$root/tests/fuzz/corpus/syntax")
  echo "== $target for ${seconds}s"
  if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=30 \
      -artifact_prefix="$build/$target-" "$work" "${seeds[@]}"; then
    status=1
  fi
done
exit $status
