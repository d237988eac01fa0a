#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes the save-file loader.
#   scripts/fuzz.sh [SECONDS]   (default 60)
# The corpus grows in build/fuzz/corpus; a crashing input is written to build/fuzz/ and fails the run.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

mkdir -p "$build/corpus"
cp -n "$root"/fuzz/seeds/* "$build/corpus/" 2>/dev/null || true
cd "$build"
# The loader logs every bad input; its output is closed so that only the fuzzer's report shows.
./record_loader_fuzz -max_total_time="$seconds" -close_fd_mask=3 -print_funcs=0 -print_final_stats=1 corpus
