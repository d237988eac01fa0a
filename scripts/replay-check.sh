#!/usr/bin/env bash
# Plays MATCHES autoplayed matches headless for each seed, each seed in a fresh data folder, then
# plays every replay they left again headless and checks that each prints its match's lines and
# ends as recorded. MATCHES is at most 50, the replays a folder keeps.
#
#   scripts/replay-check.sh KELVORA_BINARY MATCHES SEED...
#
# Exits 0 when every replay verifies, 1 otherwise (the failing replays are named).
set -uo pipefail
shopt -s nullglob

binary=$1
matches=$2
shift 2
[ -x "$binary" ] || { echo "no kelvora binary at $binary" >&2; exit 1; }
[ "$matches" -le 50 ] || { echo "at most 50 matches a seed: the folder keeps 50 replays" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
total=0
for seed in "$@"; do
  data="$work/seed-$seed"
  if ! "$binary" --headless --matches "$matches" --seed "$seed" --data-dir "$data" --analytics off \
    >"$work/lines-$seed" 2>"$work/log-$seed"; then
    echo "FAIL: seed $seed: the matches did not play: $(tail -n 3 "$work/log-$seed")" >&2
    failures=$((failures + 1))
    continue
  fi
  replays=("$data"/replays/*.json)
  if [ "${#replays[@]}" != "$matches" ]; then
    echo "FAIL: seed $seed: $matches matches left ${#replays[@]} replays" >&2
    failures=$((failures + 1))
  fi
  for replay in "${replays[@]}"; do
    total=$((total + 1))
    number=$(basename "$replay" | sed -E 's/.*-m([0-9]+).*/\1/')
    if ! "$binary" --headless --replay "$replay" >"$work/replayed" 2>"$work/replay.log"; then
      echo "FAIL: seed $seed, $(basename "$replay"): $(grep -h '^replay\|^kelvora' "$work/replay.log")" >&2
      failures=$((failures + 1))
    elif ! diff <(grep "^match $number[: ]" "$work/lines-$seed" | grep -v ' rewards: ') "$work/replayed" >/dev/null; then
      echo "FAIL: seed $seed, $(basename "$replay"): other lines than the match printed" >&2
      failures=$((failures + 1))
    fi
  done
done
echo "$((total - failures)) of $total replays played again as recorded"
[ "$failures" = 0 ]
