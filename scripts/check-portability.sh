#!/usr/bin/env bash
# Portability check, not part of CI: compiles every source file (the tool, its tests and the
# benchmarks) with clang and libc++ instead of GCC and libstdc++, warnings as errors, the
# nearest thing to the macOS toolchain a Debian machine has. It compiles without linking:
# Debian's RE2, pugixml and GoogleTest are built against libstdc++, so a libc++ program
# cannot link them here (on macOS, Homebrew's are built against libc++).
# Usage: scripts/check-portability.sh   (needs clang and libc++-dev; build dir build/portability)
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in clang clang++ ninja cmake; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "check-portability: $tool is not installed (apt-get install clang libc++-dev)" >&2
    exit 2
  fi
done
if ! echo '#include <string>' | clang++ -x c++ -std=c++20 -stdlib=libc++ -fsyntax-only - 2>/dev/null; then
  echo "check-portability: libc++ is not installed (apt-get install libc++-dev libc++abi-dev)" >&2
  exit 2
fi

scripts/bootstrap.sh
build=build/portability
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-stdlib=libc++" -DKESTRIVANE_WERROR=ON \
  >/dev/null
# Every object file of every target, and nothing that links.
mapfile -t objects < <(ninja -C "$build" -t targets all | sed -n 's/^\(.*\.o\): .*/\1/p')
ninja -C "$build" -j "${PORTABILITY_JOBS:-2}" "${objects[@]}"
echo "check-portability: ${#objects[@]} files compile warning-free with clang and libc++"
