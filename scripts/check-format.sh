#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of ours is not formatted as .clang-format says.
# `make format` formats them all.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(find app engine game tools tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) | sort)
# One run over all files; each misformatted spot is reported as "file:line:col: error: ...".
status=0
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u)
if ((${#unformatted[@]} > 0)); then
  printf '%s\n' "${unformatted[@]}"
  echo "check-format: ${#unformatted[@]} file(s) not formatted; run make format" >&2
  exit 1
fi
if ((status != 0)); then
  echo "$report" >&2
  exit "$status"
fi
