#!/usr/bin/env bash
# Installs what a build needs and is not on the machine yet. Without arguments: the Debian
# packages the product (the kestrivane binary and its .deb) builds from. With --tests also
# what the tests and development tools need: tree-sitter and the pinned tree-sitter-swift
# grammar (the reference parser), the SARIF validator (both from the npm registry, through
# package-lock.json), GoogleTest, the browser and hook tools, and the real-code corpus the
# parser differential test runs on.
# On a ready machine it only checks and returns.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=false
[[ "${1:-}" == --tests ]] && tests=true

packages=(build-essential cmake ninja-build pkg-config libcli11-dev nlohmann-json3-dev
  libsimdjson-dev libpugixml-dev libre2-dev libssl-dev libicu-dev)
if $tests; then
  packages+=(libtree-sitter-dev libgtest-dev nodejs npm git pre-commit python3 openssl chromium)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
# A machine may carry node and npm outside Debian's packages; that is good enough.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for package in "${missing[@]+"${missing[@]}"}"; do
    [[ "$package" == nodejs || "$package" == npm ]] || filtered+=("$package")
  done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  sudo=""
  [[ "$(id -u)" == 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

$tests || exit 0

grammar=node_modules/tree-sitter-swift
stamp=node_modules/.kestrivane-lock
if [[ ! -f "$grammar/src/parser.c" || ! -f "$stamp" ]] || ! cmp -s package-lock.json "$stamp"; then
  echo "bootstrap: installing the pinned tree-sitter-swift grammar and test tools"
  npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  cp package-lock.json "$stamp"
fi
# Install scripts stay off; the one the SARIF validator needs only marks its program runnable.
for validator in node_modules/@microsoft/sarif-multitool-*/Sarif.Multitool; do
  [[ ! -f "$validator" || -x "$validator" ]] || chmod u+x "$validator"
done
# Swift sources of pinned npm packages, checked against their integrity hashes, in the
# git-ignored bench/real-corpus/; packages already there at the pinned version are skipped.
bench/precision/fetch-corpus.sh --quiet
