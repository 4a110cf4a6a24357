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

scripts/bootstrap.sh --tests
build=build/portability
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-stdlib=libc++" -DKESTRIVANE_WERROR=ON \
  >/dev/null
# Every compile command of the build (the tool, its tests, the benchmarks), and nothing that
# links: ninja would link the tool first, which the end-to-end tests' objects wait for.
python3 - "$build/compile_commands.json" "${PORTABILITY_JOBS:-2}" <<'PYTHON'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

commands = json.load(open(sys.argv[1]))

def compile_one(entry):
    words = shlex.split(entry["command"])
    output = os.path.join(entry["directory"], words[words.index("-o") + 1])
    os.makedirs(os.path.dirname(output), exist_ok=True)
    run = subprocess.run(entry["command"], shell=True, cwd=entry["directory"],
                         capture_output=True, text=True)
    return entry["file"], run.returncode, run.stdout + run.stderr

failed = 0
with ThreadPoolExecutor(int(sys.argv[2])) as pool:
    for file, status, output in pool.map(compile_one, commands):
        if status != 0 or output.strip():
            failed += status != 0
            print(f"== {file}\n{output}", end="")
print(f"check-portability: {len(commands) - failed} of {len(commands)} files compile "
      "warning-free with clang and libc++")
sys.exit(1 if failed else 0)
PYTHON
