#!/usr/bin/env bash
# Plays one whole match in a real window with the mouse alone, as a person would, on a virtual X
# display: PLAY in the menu; in every build phase each hand shape dragged onto the grid and
# READY; in every battle the unit cards clicked; until the game-over screen shows. No key is ever
# pressed; the tutorial screens that come up are closed with their button, the first kept
# (tutorial.png). It keeps screenshots of the menu (menu.png), of the matching wait every quarter second
# (matching-1.png to matching-12.png), of the first build phase after its drags (build.png), one of a
# battle some seconds after the first unit card came (battle.png: the player's drones among the
# enemy's) and one of the game-over screen (result.png; and chest.png with the chest's cards
# turned over when the match gained a level). Then it plays the match's replay headless and checks
# that it prints the same lines and ends with the recorded hashes. KELVORA_SEED picks the game's seed (1);
# KELVORA_START_DATA names a data folder whose record the player starts from (a new player).
#
#   scripts/mouse-match.sh [KELVORA_BINARY] [OUTPUT_FOLDER]
#
# The binary defaults to build/debug/app/kelvora, the folder to build/mouse-match. It tells the
# screen's state from the picture: the teal READY button means a build phase, the dimmed field
# with the teal CONTINUE button the game-over screen (a new record gains no level in one
# match, so no chest is offered), anything else a battle. Exits 0 once the game-over screen
# has shown, 1 when it did not within 10 minutes or the game stopped, 77 when xdotool, Xvfb
# or ImageMagick is missing (scripts/install-deps.sh --with-display-tools installs them).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${1:-$repo/build/debug/app/kelvora}"
out="${2:-$repo/build/mouse-match}"

for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$binary" ] || { echo "mouse match failed: no kelvora binary at $binary" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

display_file="$out/display"
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$display_file" 2>"$out/xvfb.log" &
xvfb_pid=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -TERM "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 100); do
  [ -s "$display_file" ] && break
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$display_file")"

# A player's record to start from (KELVORA_START_DATA, a data folder), or a new player.
mkdir -p "$out/data"
[ -n "${KELVORA_START_DATA:-}" ] && cp -r "$KELVORA_START_DATA"/. "$out/data/"
# Seed 1 deals a Skimmer Bay into the first hand, so the first battle has the player's drones too.
"$binary" --seed "${KELVORA_SEED:-1}" --data-dir "$out/data" >"$out/lines.txt" 2>"$out/game.log" &
game_pid=$!
for _ in $(seq 1 200); do
  xwininfo -name Kelvora >/dev/null 2>&1 && break
  sleep 0.05
done
xwininfo -name Kelvora >"$out/geometry" || { echo "mouse match failed: no window" >&2; exit 1; }
win_x=$(awk '/Absolute upper-left X/ {print $4}' "$out/geometry")
win_y=$(awk '/Absolute upper-left Y/ {print $4}' "$out/geometry")
win_w=$(awk '/Width:/ {print $2}' "$out/geometry")
win_h=$(awk '/Height:/ {print $2}' "$out/geometry")

# Canvas units (1080 x 1920, letterboxed into the window) to screen pixels.
point() {
  awk -v cx="$1" -v cy="$2" -v x="$win_x" -v y="$win_y" -v w="$win_w" -v h="$win_h" 'BEGIN {
    s = w / 1080 < h / 1920 ? w / 1080 : h / 1920
    printf "%d %d", x + (w - 1080 * s) / 2 + cx * s, y + (h - 1920 * s) / 2 + cy * s }'
}
click() {
  # shellcheck disable=SC2046
  xdotool mousemove $(point "$1" "$2") click 1
}
# Presses at the first point, moves there in steps as a hand does, and lets go at the second.
drag() {
  local from_x=$1 from_y=$2 to_x=$3 to_y=$4
  # shellcheck disable=SC2046
  xdotool mousemove $(point "$from_x" "$from_y") mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    # shellcheck disable=SC2046
    xdotool mousemove $(point $((from_x + (to_x - from_x) * step / 8)) $((from_y + (to_y - from_y) * step / 8)))
    sleep 0.04
  done
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}
shoot() {
  import -window root "$1"
}
# The colour at a canvas point of a screenshot, as r,g,b in 0..255.
colour() {
  # shellcheck disable=SC2046
  set -- "$1" $(point "$2" "$3")
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}
# Teal like the primary buttons' face (#2EC4B6).
teal() {
  IFS=, read -r r g b <<<"$1"
  [ "$r" -lt 90 ] && [ "$g" -gt 150 ] && [ "$b" -gt 140 ]
}
# Whether a unit card shows: the teal edges of the cards along the top of the card row.
card_shown() {
  # shellcheck disable=SC2046
  set -- "$1" $(point 0 1561) $(point 1080 1561)
  convert "$1" -crop "$(($4 - $2))x1+$2+$3" txt:- |
    awk -F'[(),]' 'NR > 1 && $3 < 90 && $4 > 150 && $5 > 140 { n++ } END { exit !(n > 20) }'
}
# Amber like the chest's button (#FFB347).
amber() {
  IFS=, read -r r g b <<<"$1"
  [ "$r" -gt 200 ] && [ "$g" -gt 140 ] && [ "$g" -lt 210 ] && [ "$b" -lt 120 ]
}
dark() {
  IFS=, read -r r g b <<<"$1"
  [ $((r + g + b)) -lt 40 ]
}
# Under the tutorial's backdrop, a little lighter than the result card's.
dim() {
  IFS=, read -r r g b <<<"$1"
  [ $((r + g + b)) -lt 60 ]
}

# The player's grid: 8 columns by 6 rows of 80 canvas units around (540, 1092.5); the shape rides
# one cell above the finger, so the finger goes one cell below where the shape should land.
cell_x() { echo $((540 + ($1 * 80) - 280)); }
cell_y() { echo $((1092 + ($1 * 80) - 200 + 80)); }
# A few places over the open middle of the grid; a shape that fits none of them stays in the hand,
# and a drag from a tray already emptied picks nothing up.
targets=("2 2" "5 2" "2 4" "5 4")

sleep 4
shoot "$out/menu.png"
click 540 1335  # PLAY
# The matching wait: the search, then the opponent's name, tier and level for its last moments.
for shot in $(seq 1 12); do
  sleep 0.25
  shoot "$out/matching-$shot.png"
done
state="" build_done=0 card_seconds=0 result=0 round=0
frame="$out/frame.png"
for _ in $(seq 1 600); do
  kill -0 "$game_pid" 2>/dev/null || { echo "mouse match failed: the game stopped" >&2; exit 1; }
  shoot "$frame"
  if dark "$(colour "$frame" 40 300)" && teal "$(colour "$frame" 300 1600)"; then
    sleep 1
    shoot "$out/result.png"
    result=1
    break
  elif dark "$(colour "$frame" 40 300)" && amber "$(colour "$frame" 300 1600)"; then
    # A level was gained: the chest's button. Its cards turn over one by one once it opens.
    sleep 1
    shoot "$out/result.png"
    click 540 1645
    sleep 4
    shoot "$out/chest.png"
    result=1
    break
  elif dim "$(colour "$frame" 40 300)" && ! teal "$(colour "$frame" 700 1765)" &&
    teal "$(colour "$frame" 330 1265)" && teal "$(colour "$frame" 750 1265)"; then
    # A tutorial screen over the frozen game: read, and closed with its button.
    [ -e "$out/tutorial.png" ] || cp "$frame" "$out/tutorial.png"
    click 540 1265
  elif teal "$(colour "$frame" 700 1765)"; then
    if [ "$state" != build ]; then
      state=build
      build_done=0
      round=$((round + 1))
    fi
    if [ "$build_done" = 0 ]; then
      sleep 2  # the round's banner and the dealt hand
      for tray in 240 540 840; do
        for target in "${targets[@]}"; do
          read -r column row <<<"$target"
          drag "$tray" 1608 "$(cell_x "$column")" "$(cell_y "$row")"
        done
      done
      [ "$round" = 1 ] && shoot "$out/build.png"
      build_done=1
      click 860 1815  # READY
    fi
  else
    state=battle
    if card_shown "$frame"; then
      card_seconds=$((card_seconds + 1))
      # Some seconds after the first card came, its formation is out among the enemy's drones.
      [ "$card_seconds" = 14 ] && cp "$frame" "$out/battle.png"
    fi
    for card in 540 320 760 100 980; do click "$card" 1660; done
  fi
  sleep 1
done
[ "$result" = 1 ] || { echo "mouse match failed: no game-over screen within the time" >&2; exit 1; }
echo "mouse match reached the game-over screen after $round rounds; screenshots in $out"

# The match's replay, played again headless, prints the lines the window printed and ends as
# recorded.
replay=$(find "$out/data/replays" -name '*.json' 2>/dev/null | sort | tail -n 1)
[ -n "$replay" ] || { echo "mouse match failed: the match left no replay" >&2; exit 1; }
started=$(date +%s.%N)
status=0
"$binary" --headless --replay "$replay" >"$out/replay-lines.txt" 2>"$out/replay.log" || status=$?
took=$(echo "$(date +%s.%N) - $started" | bc)
if [ "$status" != 0 ] || ! diff "$out/lines.txt" "$out/replay-lines.txt" >"$out/replay.diff"; then
  echo "mouse match failed: its replay (status $status) differs: $(cat "$out/replay.diff") $(tail -n 3 "$out/replay.log")" >&2
  exit 1
fi
echo "its replay played again headless in ${took} s with the same $(wc -l <"$out/lines.txt") lines: $(grep '^replay' "$out/replay.log")"
