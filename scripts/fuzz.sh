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

# The deepest seed is made here rather than kept in the repository (an input is one mode byte,
# 0 for a plain file, and the file's bytes).
deep="$build/corpus/plain-nested-100000"
if [[ ! -e "$deep" ]]; then
  brackets() { head -c 100000 /dev/zero | tr '\0' "$1"; }
  { printf '\0{"UserName":'; brackets '['; brackets ']'; printf '}'; } >"$deep"
fi

cd "$build"
# The loader logs every bad input; its output is closed so that only the fuzzer's report shows.
# Inputs may grow long enough to hold that seed; files over the size cap come from the mode
# byte instead, which costs no time.
./record_loader_fuzz -max_total_time="$seconds" -max_len=262144 -dict="$root/fuzz/record.dict" \
  -close_fd_mask=3 -print_funcs=0 -print_final_stats=1 corpus
