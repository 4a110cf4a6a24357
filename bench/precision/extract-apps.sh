#!/usr/bin/env bash
# Extracts the .swift files of the apps in apps.txt, at their pinned commits, from local git
# mirrors into a git-ignored folder: bench/apps/<half>/<owner>+<name>/.
# Usage: extract-apps.sh MIRRORS_DIR [DEST]
#   MIRRORS_DIR holds one bare or normal git repository per app, named <owner>+<name>
#   (with or without a trailing /repo).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mirrors="${1:?usage: extract-apps.sh MIRRORS_DIR [DEST]}"
dest="${2:-$here/../apps}"
while read -r repo commit half; do
  [[ -z "$repo" || "$repo" == \#* ]] && continue
  name="${repo/\//+}"
  gitdir="$mirrors/$name/repo"
  [[ -d "$gitdir" ]] || gitdir="$mirrors/$name"
  out="$dest/$half/$name"
  if [[ -f "$out/.commit" && "$(cat "$out/.commit")" == "$commit" ]]; then
    continue
  fi
  rm -rf "$out"
  mkdir -p "$out"
  # File by file: a snapshot may lack its largest blobs, which are never Swift sources.
  git -C "$gitdir" ls-tree -r -z "$commit" | while IFS= read -r -d '' entry; do
    path="${entry#*$'\t'}"
    [[ "$path" == *.swift ]] || continue
    read -r _ type blob _ <<<"${entry%%$'\t'*}"
    [[ "$type" == blob ]] || continue
    mkdir -p "$out/$(dirname "$path")"
    git -C "$gitdir" cat-file blob "$blob" >"$out/$path"
  done
  echo "$commit" >"$out/.commit"
  echo "extract-apps: $repo@${commit:0:12} -> $out ($(find "$out" -name '*.swift' | wc -l) files)"
done <"$here/apps.txt"
