#!/usr/bin/env bash
# Long headless play: each seed plays MATCHES whole matches with the autoplayer in a fresh data
# folder, all seeds at once. A run fails when the game exits non-zero (a crash, a sanitizer
# report, a failed save) or prints fewer match results than asked for.
#
#   scripts/soak.sh [--flat-memory SHORT] KELVORA MATCHES SEED...
#
# With --flat-memory, every seed also plays SHORT matches, and the peak memory of the long run
# may exceed that of the short one by at most 5 MB: what a match leaves behind must not pile up.
set -euo pipefail

short=0
if [[ "${1:-}" == "--flat-memory" ]]; then
  short=$2
  shift 2
fi
if [[ $# -lt 3 ]]; then
  echo "usage: $0 [--flat-memory SHORT] KELVORA MATCHES SEED..." >&2
  exit 2
fi
binary=$1 matches=$2
shift 2
readonly allowed_growth_kb=5120
if [[ $short -gt 0 && ! -x /usr/bin/time ]]; then
  echo "soak: --flat-memory measures peak memory with GNU time (/usr/bin/time, scripts/install-deps.sh installs it)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Plays one run in the background; its peak memory (kB) and seconds land in $work/<name>.time.
play() {
  local name=$1 count=$2 seed=$3
  local timer=()
  [[ -x /usr/bin/time ]] && timer=(/usr/bin/time -f '%M %e' -o "$work/$name.time")
  mkdir -p "$work/$name.data"
  ( set +e
    "${timer[@]}" "$binary" --headless --matches "$count" --seed "$seed" --data-dir "$work/$name.data" \
      >"$work/$name.out" 2>"$work/$name.err"
    echo $? >"$work/$name.rc" ) &
}

for seed in "$@"; do
  play "long-$seed" "$matches" "$seed"
  [[ $short -gt 0 ]] && play "short-$seed" "$short" "$seed"
done
wait

failed=0
report() {
  local name=$1 count=$2 seed=$3 rc played peak="?" seconds="?"
  rc=$(cat "$work/$name.rc")
  played=$(grep -c '^match [0-9]*:' "$work/$name.out" || true)
  if [[ -s "$work/$name.time" ]]; then read -r peak seconds < <(tail -n 1 "$work/$name.time"); fi
  echo "seed $seed: $played of $count matches, exit $rc, peak ${peak} kB, ${seconds} s" >&2
  if [[ "$rc" != 0 || "$played" != "$count" ]]; then
    echo "soak: seed $seed failed; last lines of its error output:" >&2
    tail -n 15 "$work/$name.err" >&2
    failed=1
  fi
  PEAK=$peak
}

for seed in "$@"; do
  report "long-$seed" "$matches" "$seed"
  long_peak=$PEAK
  if [[ $short -gt 0 ]]; then
    report "short-$seed" "$short" "$seed"
    if [[ "$long_peak" != "?" && "$PEAK" != "?" ]] && ((long_peak - PEAK > allowed_growth_kb)); then
      echo "soak: seed $seed grew by $((long_peak - PEAK)) kB from $short to $matches matches" >&2
      failed=1
    fi
  fi
done
exit $failed
