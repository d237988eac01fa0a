#!/usr/bin/env bash
# Command-line test: runs the kelvora binary with bad command lines and with data folders nothing
# can be kept in, and checks each exit status and the message on stderr; then replaces the data
# folder of a running game by a file and checks that the run, whose last save failed, says so and
# exits with that status; last, plays matches in worker processes (--jobs) and checks that their
# lines do not depend on how many run at once, that their reports reach the --analytics file
# (and none is written with --analytics off), and that a killed worker is reported.
#
#   scripts/command-line-test.sh KELVORA_BINARY WORK_FOLDER
#
# The work folder is emptied first and holds every data folder the runs use. Exits 0 when every
# check passes, 1 when one fails.
set -uo pipefail

binary=$1
work=$2
[ -x "$binary" ] || {
  echo "no kelvora binary at $binary (build it first)" >&2
  exit 1
}
rm -rf "$work"
mkdir -p "$work/home"
# One run starts in another working folder.
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"
work="$(cd "$work" && pwd)"
# The default data folder and the analytics file are found through these; none of the runs may
# touch the caller's.
export HOME="$work/home"
unset KELVORA_DATA_DIR XDG_DATA_HOME KELVORA_ANALYTICS

ln -s loop "$work/loop"
: >"$work/file"
long="$work/$(printf 'd%.0s' $(seq 1 5000))"

failures=0
fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}

# Runs kelvora with `words` (leading NAME=VALUE words set the environment) and checks the exit
# status and that stderr matches `pattern` (an extended regular expression; empty: anything).
check() {  # status, pattern, words
  local expected=$1 pattern=$2
  local -a words
  eval "words=($3)"
  local assignments=0
  while [ "$assignments" -lt "${#words[@]}" ] && [[ ${words[$assignments]} =~ ^[A-Z_]+= ]]; do
    assignments=$((assignments + 1))
  done
  local status=0
  env "${words[@]:0:$assignments}" "$binary" "${words[@]:$assignments}" \
    >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
  if [ "$status" != "$expected" ]; then
    fail "kelvora $3: exit status $status, expected $expected; stderr: $(tail -c 600 "$work/stderr")"
  elif [ -n "$pattern" ] && ! grep -Eq -- "$pattern" "$work/stderr"; then
    fail "kelvora $3: stderr does not match /$pattern/: $(tail -c 600 "$work/stderr")"
  else
    echo "ok: kelvora ${3:0:100} -> $status"
  fi
}
# status | what stderr says | the command line (NAME=VALUE words first set the environment)
while IFS='|' read -r status pattern words; do
  status=${status// /}
  [ -z "$status" ] || [ "${status:0:1}" = "#" ] && continue
  pattern=$(echo "$pattern" | sed 's/^ *//; s/ *$//')
  check "$status" "$pattern" "$words"
done <<TABLE
105 | --seed: "-1" is not a whole number from 0 to 18446744073709551615 | --headless --frames 1 --seed -1
105 | --seed: "18446744073709551616" is not a whole number              | --headless --frames 1 --seed 18446744073709551616
105 | --seed: "1e23" is not a whole number                              | --headless --frames 1 --seed 1e23
105 | --seed: "" is not a whole number                                  | --headless --frames 1 --seed ""
105 | --seed: " 7" is not a whole number                                | --headless --frames 1 --seed " 7"
0   |                                                                   | --headless --frames 1 --seed 18446744073709551615 --data-dir "$work/seeded"
4   | cannot be kept in $work/d{5000}: File name too long               | --headless --frames 1 --data-dir "$long"
4   | cannot be kept in $work/loop: Too many levels of symbolic links   | --headless --frames 1 --data-dir "$work/loop"
4   | cannot be kept in $work/loop/kelvora: Too many levels of symbolic | XDG_DATA_HOME="$work/loop" --headless --frames 1
4   | cannot be kept in $work/file: it is not a folder                  | KELVORA_DATA_DIR="$work/file" --headless --frames 1
4   | cannot be kept in $work/file/data: a part of its path is a file   | --headless --frames 1 --data-dir "$work/file/data"
6   | --frames 30 ended the run when the autoplayer had finished 0 of 2 matches; give it more frames | --headless --matches 2 --frames 30 --data-dir "$work/matches"
6   | --frames 30 ended the run when the sandbox script had not got to  | --headless --sandbox --script --frames 30
7   | match 2 \(seed [0-9]+\) failed: it exited with status 6           | --headless --matches 2 --jobs 2 --frames 30 --data-dir "$work/jobs-frames"
105 | --policy: expert not in \{novice,steady,sharp\}                    | --headless --matches 1 --policy expert
105 | --deck: "1,,2" is not a list of module ids                        | --headless --matches 1 --deck 1,,2
8   | --deck 1,2: 2 modules are given, but the deck holds 6             | --headless --matches 1 --deck 1,2 --data-dir "$work/deck"
8   | --deck 1,20,2,3,4,99: there is no module 99                       | --headless --matches 1 --deck 1,20,2,3,4,99 --data-dir "$work/deck"
8   | --deck 1,1,2,3,4,5: module 1 is given twice                       | --headless --matches 1 --deck 1,1,2,3,4,5 --data-dir "$work/deck"
107 | --jobs requires --matches or --simulate                           | --headless --jobs 2
107 | --jobs requires --headless                                        | --matches 2 --jobs 2
TABLE

# A bad content file stops the start, whichever part of the game uses it: the boot reads and
# checks them all. Each run gets its own copy of the content with one file broken.
source_content=${KELVORA_CONTENT_DIR:-$(cd "$(dirname "$0")/.." && pwd)/content}
broken_copy() {  # name, file, sed expression
  rm -rf "$work/$1"
  cp -r "$source_content" "$work/$1"
  sed -i "$3" "$work/$1/$2"
  cmp -s "$source_content/$2" "$work/$1/$2" && fail "the edit of $2 for $1 changed nothing"
}
broken_copy bad-match match.json 's/"buildPhaseDuration": 30/"buildPhaseDuration": 1/'
check 3 "kelvora: $work/bad-match/match.json: /buildPhaseDuration: must be at least 5 seconds" \
  "KELVORA_CONTENT_DIR=\"$work/bad-match\" --headless --frames 1 --data-dir \"$work/bad-match-data\""
broken_copy bad-icons currencies.json 's/"icon": "coin"/"icon": "coins"/; s/"icon": "gem"/"icon": "gems"/'
check 3 "kelvora: 2 references to ids that are not defined:" \
  "KELVORA_CONTENT_DIR=\"$work/bad-icons\" --headless --frames 1 --data-dir \"$work/bad-icons-data\""
grep -q "$work/bad-icons/currencies.json: /currencies/2/icon: no sprite is called \"gems\"" "$work/stderr" ||
  fail "the report of undefined sprites does not list the second one: $(tail -c 600 "$work/stderr")"

# Permission bits do not stop root, so this one runs for other users only.
if [ "$(id -u)" != 0 ]; then
  mkdir -m 0500 "$work/locked"
  check 4 "cannot be kept in $work/locked/data: it cannot be made in $work/locked: Permission denied" \
    "--headless --frames 1 --data-dir \"$work/locked/data\""
fi

# Without a home, the default folder is relative to the working folder, which here is gone.
mkdir "$work/gone"
status=0
(cd "$work/gone" && rmdir "$work/gone" && exec env -u HOME "$binary" --headless --frames 1) \
  >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
if [ "$status" != 4 ] || ! grep -q "cannot be kept in kelvora-data: the working folder it is relative to cannot be found" "$work/stderr"; then
  fail "a default folder in a working folder that is gone: exit status $status, expected 4; stderr: $(tail -c 600 "$work/stderr")"
else
  echo "ok: a default folder in a working folder that is gone -> 4"
fi

# A save that fails late in a run: the boot saves the new record, then the data folder becomes a
# file and the save made on quitting fails.
data="$work/replaced"
"$binary" --headless --data-dir "$data" >"$work/stdout" 2>"$work/stderr" </dev/null &
pid=$!
for _ in $(seq 1 1200); do
  [ -e "$data/user-data.json" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ -e "$data/user-data.json" ]; then
  # Moved aside in one step: removing it could race the game's own writes into it.
  mv "$data" "$data-aside"
  : >"$data"
fi
kill -TERM "$pid" 2>/dev/null
status=0
wait "$pid" || status=$?
if [ "$status" != 5 ]; then
  fail "a run whose last save failed: exit status $status, expected 5; stderr: $(tail -c 600 "$work/stderr")"
elif ! grep -q "Unable to save data" "$work/stderr" || ! grep -q "kelvora: the last save failed" "$work/stderr"; then
  fail "a run whose last save failed does not say so: $(tail -c 600 "$work/stderr")"
else
  echo "ok: a run whose last save failed -> 5"
fi

# --jobs: the matches, each in a process of its own, print the same lines however many run at
# once, and leave the starting data folder (here a record one match has been played on) as it was
# but for their replays, which they keep in its replays/.
"$binary" --headless --matches 1 --seed 5 --data-dir "$work/jobs-start" >/dev/null 2>&1 </dev/null ||
  fail "the match that makes the starting record of the --jobs runs failed"
# That match's end is reported in the data folder's analytics file.
[ "$(grep -c '"op":"GameFinished"' "$work/jobs-start/analytics.jsonl" 2>/dev/null)" = 1 ] ||
  fail "a played match left no report in analytics.jsonl: $(cat "$work/jobs-start/analytics.jsonl" 2>&1)"
cp -r "$work/jobs-start" "$work/jobs-start-before"
# The workers' reports go to the file --analytics names, all three matches' in one file.
for jobs in 1 3; do
  status=0
  "$binary" --headless --matches 3 --seed 5 --jobs "$jobs" --data-dir "$work/jobs-start" \
    --analytics "$work/jobs-$jobs.jsonl" >"$work/jobs-$jobs" 2>"$work/stderr" </dev/null || status=$?
  [ "$status" = 0 ] || fail "--jobs $jobs: exit status $status, expected 0; stderr: $(tail -c 600 "$work/stderr")"
  [ "$(grep -c '"op":"GameFinished"' "$work/jobs-$jobs.jsonl" 2>/dev/null)" = 3 ] ||
    fail "--jobs $jobs --analytics FILE: not three reports in it: $(cat "$work/jobs-$jobs.jsonl" 2>&1)"
done
if [ "$(grep -c '^match [123]: ' "$work/jobs-1")" != 3 ]; then
  fail "--jobs 1 --matches 3 does not print three final scores: $(cat "$work/jobs-1")"
elif ! cmp -s "$work/jobs-1" "$work/jobs-3"; then
  fail "--jobs 1 and --jobs 3 print different lines: $(diff "$work/jobs-1" "$work/jobs-3")"
elif ! diff -r -x replays "$work/jobs-start-before" "$work/jobs-start" >/dev/null; then
  fail "--jobs changed the starting data folder: $(diff -r -x replays "$work/jobs-start-before" "$work/jobs-start")"
elif [ "$(find "$work/jobs-start/replays" -name '*.json' | wc -l)" != 7 ]; then
  fail "the first match and the two --jobs runs of three did not leave 7 replays: $(ls "$work/jobs-start/replays")"
else
  echo "ok: --jobs 1 and --jobs 3 print the same three matches"
fi
# Match i plays with the i-th number of a SplitMix64 sequence started from --seed (for 5: these
# two), so a match of a --jobs run can be replayed alone.
match2_seed=13877614986023876344
cp -r "$work/jobs-start-before" "$work/jobs-replay"
status=0
"$binary" --headless --matches 1 --match-number 2 --seed "$match2_seed" --data-dir "$work/jobs-replay" \
  --analytics off >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
if [ "$status" != 0 ] || ! diff <(grep '^match 2' "$work/jobs-1") "$work/stdout" >/dev/null; then
  fail "match 2 replayed alone (status $status) differs from its --jobs run: $(cat "$work/stdout")"
elif ! cmp -s "$work/jobs-start-before/analytics.jsonl" "$work/jobs-replay/analytics.jsonl"; then
  fail "a match played with --analytics off changed analytics.jsonl"
elif ! grep -q "Analytics Event: GameOver WIN" "$work/stderr"; then
  fail "a match played with --analytics off does not log its end: $(tail -c 600 "$work/stderr")"
else
  echo "ok: match 2 of a --jobs run replayed alone"
fi

# --replay: the newest replay (match 3 of the --jobs 3 run) plays again headless with the lines
# its match printed and says it played as recorded; one of another format version or none at all
# is refused before anything starts, and a replay takes no autoplayer.
replay=$(find "$work/jobs-start/replays" -name '*-m3*.json' | sort | tail -n 1)
status=0
"$binary" --headless --replay "$replay" >"$work/stdout" 2>"$work/stderr" </dev/null || status=$?
if [ "$status" != 0 ] || ! diff <(grep '^match 3' "$work/jobs-3" | grep -v ' rewards: ') "$work/stdout" >/dev/null; then
  fail "--replay of match 3 (status $status) does not print its lines: $(diff <(grep '^match 3' "$work/jobs-3") "$work/stdout") $(tail -c 600 "$work/stderr")"
elif ! grep -q "^replay verified: " "$work/stderr"; then
  fail "--replay of match 3 does not say it played as recorded: $(tail -c 600 "$work/stderr")"
else
  echo "ok: --replay plays match 3 again with its lines"
fi
sed 's/"version": 1,/"version": 2,/' "$replay" >"$work/version2.json"
check 3 'version2.json: /version: replay format version 2 is not supported \(this build reads version 1\)' \
  "--headless --replay '$work/version2.json'"
check 3 'missing.json' "--headless --replay '$work/missing.json'"
check 108 'excludes' "--headless --replay '$replay' --matches 1"
# A replay plays in a data folder of its own, never in one named for it.
check 108 'excludes' "--headless --replay '$replay' --data-dir '$work/elsewhere'"
# One made by another build says so before it starts, and still plays (here: the same match).
sed 's/"build": "[^"]*"/"build": "0.0.1"/' "$replay" >"$work/other-build.json"
check 0 'made by Kelvora 0\.0\.1 with content [0-9a-f]{16}, and this is Kelvora ' \
  "--headless --replay '$work/other-build.json'"
# --no-replays keeps none.
check 0 '' "--headless --matches 1 --seed 3 --no-replays --data-dir '$work/no-replays'"
[ ! -e "$work/no-replays/replays" ] || fail "--no-replays left replays: $(ls "$work/no-replays/replays")"


# A worker killed in its match: the others still play and print, the killed one is named.
"$binary" --headless --matches 2 --seed 5 --jobs 1 --data-dir "$work/jobs-killed" \
  >"$work/stdout" 2>"$work/stderr" </dev/null &
pid=$!
worker=
for _ in $(seq 1 1200); do
  worker=$(pgrep -P "$pid" | head -n 1)
  [ -n "$worker" ] && break
  sleep 0.05
done
[ -n "$worker" ] && kill -KILL "$worker"
status=0
wait "$pid" || status=$?
if [ "$status" != 7 ]; then
  fail "a killed worker: exit status $status, expected 7; stderr: $(tail -c 600 "$work/stderr")"
elif ! grep -q "kelvora: match 1 (seed 7134611160154358618) failed: it was killed by signal 9" "$work/stderr"; then
  fail "a killed worker is not reported: $(tail -c 600 "$work/stderr")"
elif ! grep -q "^match 2: " "$work/stdout"; then
  fail "the match after a killed worker's was not played: $(cat "$work/stdout")"
else
  echo "ok: a killed worker -> 7"
fi

[ "$failures" = 0 ] || {
  echo "command-line test failed: $failures check(s)" >&2
  exit 1
}
echo "command-line test passed"
