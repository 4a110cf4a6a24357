#!/usr/bin/env bash
# Builds the real-code corpus: the Swift sources shipped inside the npm packages pinned in
# packages.txt, one folder per package@version ("@scope/name" becomes "@scope+name").
# Every tarball is checked against its pinned sha512 before anything is unpacked, and only
# regular .swift files are kept. Packages already unpacked at the pinned integrity are skipped.
#
#   bench/precision/fetch-corpus.sh [--quiet] [DIR]
#                                                # default DIR: bench/real-corpus/; --quiet
#                                                # prints only what it fetches or removes
#   bench/precision/fetch-corpus.sh --pin NAME@VERSION
#                                                # prints the packages.txt line for a package
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
list="$here/packages.txt"
stampName=.kestrivane-corpus-integrity

die() {
  echo "fetch-corpus: $*" >&2
  exit 1
}

sha512Integrity() {
  echo "sha512-$(openssl dgst -sha512 -binary "$1" | base64 -w0)"
}

if [[ "${1:-}" == --pin ]]; then
  [[ $# -eq 2 && "$2" == ?*@?* ]] || die "usage: $0 --pin NAME@VERSION"
  integrity=$(npm view "$2" dist.integrity)
  [[ "$integrity" == sha512-* ]] || die "no sha512 integrity for $2"
  printf '%s\t%s\n' "$2" "$integrity"
  exit 0
fi
quiet=false
if [[ "${1:-}" == --quiet ]]; then
  quiet=true
  shift
fi
[[ "${1:-}" != -* ]] || die "usage: $0 [--quiet] [DIR] | --pin NAME@VERSION"
changed=false

dest=${1:-"$here/../real-corpus"}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
command -v npm >/dev/null || die "npm is needed (scripts/bootstrap.sh installs it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A wanted=()
while IFS=$'\t' read -r package integrity; do
  [[ -z "$package" || "$package" == \#* ]] && continue
  [[ "$integrity" == sha512-* ]] || die "packages.txt: no sha512 integrity for $package"
  folder="$dest/${package//\//+}"
  wanted["$folder"]=1

  if [[ -f "$folder/$stampName" && "$(<"$folder/$stampName")" == "$integrity" ]]; then
    $quiet || echo "up to date  $package"
    continue
  fi

  rm -rf "$work/pack" && mkdir "$work/pack"
  npm pack "$package" --pack-destination "$work/pack" --ignore-scripts --silent >/dev/null \
    || die "npm pack $package failed"
  tarball=$(find "$work/pack" -name '*.tgz' -print -quit)
  [[ -n "$tarball" ]] || die "npm pack $package wrote no tarball"
  actual=$(sha512Integrity "$tarball")
  [[ "$actual" == "$integrity" ]] || die "$package: integrity mismatch (pinned $integrity, got $actual)"

  tar -tzf "$tarball" | grep '\.swift$' >"$work/members" || true
  rm -rf "$folder" "$folder.partial" && mkdir -p "$folder.partial"
  if [[ -s "$work/members" ]]; then
    # The first path component is the tarball's top folder ("package/" as a rule).
    tar -xzf "$tarball" -C "$folder.partial" --strip-components=1 --no-same-owner \
      --no-same-permissions --verbatim-files-from -T "$work/members"
  fi
  find "$folder.partial" ! -type d ! -type f -delete # a symlink could point out of the corpus
  printf '%s\n' "$integrity" >"$folder.partial/$stampName"
  mv "$folder.partial" "$folder"
  count=$(find "$folder" -type f -name '*.swift' | wc -l)
  echo "fetched     $package ($count Swift files)"
  changed=true
done <"$list"

# Folders this script unpacked earlier for packages no longer pinned are removed.
for stamp in "$dest"/*/"$stampName"; do
  [[ -e "$stamp" ]] || continue
  folder=$(dirname "$stamp")
  if [[ -z "${wanted[$folder]:-}" ]]; then
    echo "removed     $(basename "$folder") (no longer pinned)"
    rm -rf "$folder"
    changed=true
  fi
done
$quiet && ! $changed && exit 0

files=$(find "$dest" -type f -name '*.swift' | wc -l)
bytes=$(find "$dest" -type f -name '*.swift' -print0 | du -cb --files0-from=- | tail -1 | cut -f1)
echo "corpus: $files Swift files, $bytes bytes in $dest"
