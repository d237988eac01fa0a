#!/usr/bin/env bash
# Window test: runs the game in a real window on a virtual X display, takes a screenshot and
# checks that the picture is not blank and that known places have their colours.
#
#   scripts/window-test.sh [KELVORA_BINARY] [OUTPUT_FOLDER] [showcase|menu|sandbox|build|battle]
#
# "showcase" (the default) shows the engine showcase; "menu" starts the game as a player does,
# through the boot and its loading screen, with a fresh data folder, and waits for the main menu;
# "sandbox" opens the build sandbox with its scripted touches (shapes placed, two merged, a lock
# panel bought, a shape sold) and takes the screenshot once the script has printed its report;
# "build" and "battle" play a seeded match with the autoplayer and take the screenshot in the
# first build phase, once two moves are made, or 9 seconds into the first battle (about 50
# seconds in), when the enemy's first wave has reached the player's ship and the player's
# Skimmer Bay has put two drones on its card, then stop the game with SIGTERM, which it takes as
# a quit.
# The binary defaults to build/app/kelvora and the folder to build/window-test (both under the
# repository); the screenshot stays there as <mode>.png. Exits 0 when every check passes, 1
# when one fails, and 77 (skipped) when the tools it needs are missing.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${1:-$repo/build/app/kelvora}"
out="${2:-$repo/build/window-test}"
mode="${3:-showcase}"
shot="$out/$mode.png"
frames=240
# What the screenshot waits for once the window shows: a pause, or a line in the game's output.
ready="sleep"
# Seconds to wait for that line, how long to let the game run on once it came, and whether the
# game is stopped once the screenshot is taken.
ready_wait=10
ready_hold=0.3
stop_after_shot=0
screen_width=720
screen_height=1280

skip() {
  echo "skipped: $1"
  exit 77
}
fail() {
  echo "window test failed: $1" >&2
  exit 1
}

for tool in Xvfb import convert; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (apt-get install xvfb imagemagick)"
done
[ -x "$binary" ] || fail "no kelvora binary at $binary (build it first)"
mkdir -p "$out"
rm -f "$shot" "$out/$mode.geometry" "$out/$mode.log"
case "$mode" in
  showcase) arguments=(--showcase) ;;
  menu)
    rm -rf "$out/menu-data"
    arguments=(--data-dir "$out/menu-data")
    frames=600
    ready="Loading screen uncovered"
    ;;
  sandbox)
    rm -rf "$out/sandbox-data"
    arguments=(--sandbox --script --seed 7 --data-dir "$out/sandbox-data")
    frames=900
    ready="^coins "
    ;;
  build | battle)
    rm -rf "$out/$mode-data"
    # Seed 1 deals the Skimmer Bay for the first battle.
    seed=5
    [ "$mode" = battle ] && seed=1
    arguments=(--matches 1 --seed "$seed" --data-dir "$out/$mode-data")
    frames=100000
    stop_after_shot=1
    if [ "$mode" = build ]; then
      ready="Autoplayer: round 1 build, move 2"
      ready_wait=30
    else
      ready="Autoplayer: round 1 battle under way"
      ready_wait=100
      # The first wave launches 3 s in and needs a few seconds to cross to the player's ship.
      ready_hold=9
    fi
    ;;
  *) fail "unknown mode $mode (showcase, menu, sandbox, build or battle)" ;;
esac

# No sound card is needed; the audio device is SDL's silent one.
export SDL_AUDIODRIVER=dummy
# In sanitizer builds the windowed process keeps allocations of the X and GL drivers until exit;
# leaks of our own code are checked by the headless tests, so leak reports are off here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Runs inside the virtual display: starts the game, waits for its window, lets it draw for a
# moment, takes the screenshot while it still runs and notes where the window is.
run_on_display() {
  local binary=$1 log=$2 geometry=$3 frames=$4 shot=$5 ready=$6 ready_wait=$7 ready_hold=$8 stop_after_shot=$9
  shift 9
  "$binary" "$@" --frames "$frames" >"$log" 2>&1 &
  local pid=$!
  local found=0
  for _ in $(seq 1 100); do
    if xwininfo -name Kelvora >/dev/null 2>&1; then
      found=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ "$found" = 1 ]; then
    if [ "$ready" = sleep ]; then
      # Long enough for the boot's loading screen to have come and gone.
      sleep 2
    else
      for _ in $(seq 1 $((ready_wait * 20))); do
        grep -q "$ready" "$log" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
      done
      # The frame after the last move has been drawn, or the battle has run on.
      sleep "$ready_hold"
    fi
    if kill -0 "$pid" 2>/dev/null; then
      import -window root "$shot"
      xwininfo -name Kelvora >"$geometry" 2>/dev/null || true
      [ "$stop_after_shot" = 1 ] && kill -TERM "$pid"
    fi
  fi
  wait "$pid"
}

# The virtual display. Xvfb picks a free number itself and writes it once it accepts clients
# (-displayfd); the root window is asked for before the game starts.
display_file="$out/$mode.display"
xvfb_pid=""
stop_display() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
trap stop_display EXIT
start_display() {
  rm -f "$display_file"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${screen_width}x${screen_height}x24" \
    3>"$display_file" >"$out/$mode.xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$display_file" ] || fail "the virtual display did not start: $(cat "$out/$mode.xvfb.log")"
  export DISPLAY=":$(head -n 1 "$display_file")"
  xwininfo -root >/dev/null 2>&1 || fail "the virtual display $DISPLAY started but takes no clients"
}

# With several virtual displays starting at once (the window tests run in parallel), the game
# now and then finds no display it can use and says so with status 2, about once in 40 runs;
# it then gets a new display and another go, three in all.
status=2
for attempt in 1 2 3; do
  start_display
  status=0
  run_on_display "$binary" "$out/$mode.log" "$out/$mode.geometry" "$frames" "$shot" "$ready" "$ready_wait" \
    "$ready_hold" "$stop_after_shot" "${arguments[@]}" || status=$?
  stop_display
  [ "$status" = 2 ] || break
  echo "attempt $attempt: the game found no display at $DISPLAY" >&2
done
[ "$status" = 0 ] || fail "kelvora exited with status $status on display $DISPLAY; its output: $(cat "$out/$mode.log" 2>/dev/null)"
[ -s "$shot" ] || fail "no screenshot was taken (the window never showed, or closed too soon)"

# Where the window lies on the screen; without xwininfo, SDL centres it on an empty display.
window_x=$(((screen_width - 540) / 2))
window_y=$(((screen_height - 960) / 2))
window_width=540
window_height=960
if [ -s "$out/$mode.geometry" ]; then
  window_x=$(awk '/Absolute upper-left X/ {print $NF}' "$out/$mode.geometry")
  window_y=$(awk '/Absolute upper-left Y/ {print $NF}' "$out/$mode.geometry")
  window_width=$(awk '/Width:/ {print $NF}' "$out/$mode.geometry")
  window_height=$(awk '/Height:/ {print $NF}' "$out/$mode.geometry")
fi

# The 1080 x 1920 canvas is letterboxed into the window: a uniform scale, centred.
read -r scale offset_x offset_y < <(awk -v w="$window_width" -v h="$window_height" 'BEGIN {
  s = w / 1080; if (h / 1920 < s) s = h / 1920
  printf "%.6f %d %d\n", s, int((w - 1080 * s) / 2), int((h - 1920 * s) / 2) }')

# A canvas rectangle as an ImageMagick crop geometry of the screenshot.
geometry() {
  awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v s="$scale" -v ox="$((window_x + offset_x))" \
    -v oy="$((window_y + offset_y))" 'BEGIN {
      cw = int(w * s + 0.5); if (cw < 1) cw = 1
      ch = int(h * s + 0.5); if (ch < 1) ch = 1
      printf "%dx%d+%d+%d\n", cw, ch, ox + int(x * s + 0.5), oy + int(y * s + 0.5) }'
}

measure() {  # crop geometry, ImageMagick format
  convert "$shot" -crop "$1" +repage -format "$2" info:
}

failures=0
check_colour() {  # name, canvas x y w h, expected #RRGGBB, tolerance per channel (0..1)
  local name=$1 expected=$6 tolerance=$7
  local crop
  crop=$(geometry "$2" "$3" "$4" "$5")
  local mean
  mean=$(measure "$crop" '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]')
  if awk -v m="$mean" -v hex="${expected#\#}" -v t="$tolerance" 'BEGIN {
      split(m, c, " ")
      for (i = 0; i < 3; i++) {
        want = 0
        for (j = 1; j <= 2; j++) want = want * 16 + index("0123456789ABCDEF", toupper(substr(hex, 2 * i + j, 1))) - 1
        d = c[i + 1] - want / 255; if (d < 0) d = -d
        if (d > t) exit 1
      }
    }'; then
    echo "ok: $name is $expected"
  else
    echo "FAIL: $name should be $expected, its mean colour is $mean (crop $crop)" >&2
    failures=$((failures + 1))
  fi
}

check_above() {  # name, crop geometry, ImageMagick format giving one number, threshold
  local value
  value=$(measure "$2" "$3")
  if awk -v v="$value" -v t="$4" 'BEGIN { exit !(v > t) }'; then
    echo "ok: $1 ($value > $4)"
  else
    echo "FAIL: $1: $value is not above $4" >&2
    failures=$((failures + 1))
  fi
}

window_crop="${window_width}x${window_height}+${window_x}+${window_y}"
check_above "the window is not blank" "$window_crop" '%[fx:standard_deviation]' 0.05

# The share of a canvas rectangle's pixels brighter than 70% grey: light text is there.
check_light_text() {  # name, canvas x y w h, minimum share
  local share
  share=$(convert "$shot" -crop "$(geometry "$2" "$3" "$4" "$5")" +repage -colorspace Gray -threshold 70% \
    -format '%[fx:mean]' info:)
  if awk -v v="$share" -v t="$6" 'BEGIN { exit !(v > t) }'; then
    echo "ok: $1 has light pixels ($share of its area)"
  else
    echo "FAIL: $1 has too few light pixels ($share)" >&2
    failures=$((failures + 1))
  fi
}

# The share of a canvas rectangle's pixels within `fuzz` of a colour: something of that colour is
# there, wherever in the rectangle it happens to be.
check_colour_share() {  # name, canvas x y w h, #RRGGBB, fuzz (percent), minimum share
  local share
  share=$(convert "$shot" -crop "$(geometry "$2" "$3" "$4" "$5")" +repage -fuzz "$7%" -fill white -opaque "$6" \
    -fill black +opaque white -colorspace Gray -format '%[fx:mean]' info:)
  if awk -v v="$share" -v t="$8" 'BEGIN { exit !(v > t) }'; then
    echo "ok: $1 ($share of its area is $6)"
  else
    echo "FAIL: $1: only $share of its area is $6" >&2
    failures=$((failures + 1))
  fi
}

case "$mode" in
  showcase)
    check_light_text "the title" 40 36 740 80 0.05
    # Places whose colours come from the showcase's content (palette and sprite tints).
    check_colour "the background near the top left corner" 6 6 20 20 "#060B18" 0.03
    check_colour "the background near the bottom right corner" 1054 1894 20 20 "#060B18" 0.03
    check_colour "the sprite atlas panel" 52 700 24 24 "#0E1830" 0.03
    check_colour "the selected tab" 56 196 24 16 "#2EC4B6" 0.06
    check_colour "the centre of the square sprite" 115 472 16 16 "#4CC9F0" 0.06
    check_colour "the centre of the circle sprite" 449 472 16 16 "#FFB347" 0.06
    check_colour "the play feedback button" 80 1796 24 16 "#FFB347" 0.06
    ;;
  menu)
    # The loading screen has gone: the menu's own places show, and its save file was written.
    # The battle page is up, its tab in the middle of the bottom bar in the active colour.
    check_colour "the background above the bottom bar's right end" 1040 1640 20 20 "#060B18" 0.03
    check_colour "the selected Battle tab" 400 1750 20 20 "#2EC4B6" 0.06
    check_colour "the Deck tab" 60 1750 20 20 "#15223D" 0.03
    check_light_text "the player's level" 200 1080 100 100 0.05
    check_colour "the left end of the PLAY button" 236 1256 40 40 "#FFB347" 0.06
    check_colour "the centre of the emblem" 530 490 20 20 "#FFB347" 0.08
    check_light_text "the tagline" 300 975 480 40 0.05
    check_light_text "the coin balance" 660 40 100 60 0.05
    [ -s "$out/menu-data/user-data.json" ] || {
      echo "FAIL: the boot wrote no save file in $out/menu-data" >&2
      failures=$((failures + 1))
    }
    ;;
  sandbox)
    # Seeded, the script deals the same hands every run: a Feed Accelerator (an L of three,
    # orange) goes to cells (1, 1), (2, 1) and (2, 2) and an equal one merges into it.
    grep -q '^shape id=4 name="Feed Accelerator" level=2 row=1 column=1$' "$out/$mode.log" || {
      echo "FAIL: the script's report does not list the merged Feed Accelerator: $(cat "$out/$mode.log")" >&2
      failures=$((failures + 1))
    }
    check_colour "the background near the bottom right corner" 1054 1894 20 20 "#060B18" 0.03
    check_colour "the merged shape's corner cell" 360 714 20 20 "#F08A3C" 0.06
    check_colour "a free cell of the grid" 474 826 20 20 "#1D3F6E" 0.05
    check_colour "the NEW HAND button" 590 1720 30 20 "#2EC4B6" 0.06
    check_light_text "the coin balance" 880 45 130 56 0.05
    ;;
  build | battle)
    check_colour "the background near the bottom right corner" 1054 1894 20 20 "#060B18" 0.03
    check_colour "the opponent's first hull segment" 60 155 40 20 "#E8505B" 0.06
    check_colour "the player's first hull segment" 60 1365 40 20 "#3DDC97" 0.06
    check_light_text "the player's name" 40 1410 90 44 0.05
    if [ "$mode" = build ]; then
      check_colour "the READY button" 720 1760 40 30 "#2EC4B6" 0.06
      check_colour "the Reroll button" 46 1744 16 16 "#FFB347" 0.06
      check_light_text "a lock panel's price" 220 1105 80 55 0.03
      check_light_text "the coin balance in the player's band" 530 1426 80 50 0.05
    else
      # The build controls are gone, and the first wave's drones, in the enemy's crimson, have
      # crossed the strip under the countdown to the player's front rows.
      check_colour "where the READY button was" 960 1760 40 30 "#060B18" 0.05
      check_light_text "the opponent's name" 40 20 200 56 0.05
      check_colour_share "enemy drones over the strip and the player's front rows" 0 740 1080 260 "#E8505B" 12 0.005
      # The Skimmer Bay's card in the hand's place: its face, its amber count and its drone icon.
      check_colour "the unit card's face" 452 1690 16 16 "#0E1830" 0.03
      check_colour_share "the unit card's count" 570 1566 62 54 "#FFB347" 12 0.05
      check_light_text "the unit card's drone icon" 498 1573 84 84 0.1
    fi
    ;;
esac

[ "$failures" = 0 ] || fail "$failures check(s) failed; the screenshot is $shot"
echo "window test passed; the screenshot is $shot"
