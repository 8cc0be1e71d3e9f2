#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over our sources (src, apps, tests, bench,
# tools), using the default build's compile database.
#
#   scripts/run-clang-tidy.sh          the files changed since this branch left
#                                      main, committed or not (a quick check
#                                      before landing)
#   scripts/run-clang-tidy.sh --all    every file (make test, and so CI)
#
# Changed files are counted from where the branch left main rather than from
# the last commit: everything the branch would bring to main is checked, however
# many commits it took. A changed header brings in the source beside it, which
# is where clang-tidy reads it. Sources the default build does not compile (the
# world-map converter, built only where its regeneration packages are
# installed) are skipped rather than guessed at.
set -euo pipefail
cd "$(dirname "$0")/.."
db=build/default/compile_commands.json
folders=(src apps tests bench tools)

all=false
case "${1:-}" in
  --all) all=true ;;
  "") ;;
  *) echo "usage: $0 [--all]" >&2; exit 2 ;;
esac

if $all; then
  files=$(git ls-files -- "${folders[@]/%//*.cpp}")
else
  # Without a main branch (a clone of one commit), the last commit is the base.
  base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)
  files=$({
    git diff --name-only --diff-filter=d "$base" -- "${folders[@]}"
    git ls-files --others --exclude-standard -- "${folders[@]}"
  } | sed -n -E 's/\.(cpp|h)$/.cpp/p' | sort -u)
fi

for f in $files; do
  if [ -f "$f" ] && grep -qF "\"file\": \"$PWD/$f\"" "$db"; then echo "$f"; fi
done |
  xargs -r -P "${JOBS:-$(nproc)}" -n 4 clang-tidy -p build/default --quiet 2> >(grep -v -E '^[0-9]+ warnings? generated\.$' >&2)
