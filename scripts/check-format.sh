#!/usr/bin/env bash
# Checks every tracked C++ file against the repository's .clang-format and
# names those that differ; exits 1 when any does. Fix one with
# `clang-format -i FILE`, or only the lines you changed with `git clang-format`.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "check-format: $format not found (Debian package clang-format)" >&2
  exit 2
fi
differ=()
while IFS= read -r -d '' f; do
  if ! "$format" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then differ+=("$f"); fi
done < <(git ls-files -z -- '*.cpp' '*.h')
if [[ ${#differ[@]} -gt 0 ]]; then
  printf 'not formatted: %s\n' "${differ[@]}"
  echo "${#differ[@]} file(s) differ from .clang-format" >&2
  exit 1
fi
echo "every C++ file is formatted"
