#!/usr/bin/env bash
# Checks the README's set-up on a fresh machine: builds a minimal Debian bookworm (debootstrap's
# minbase, which has no make, no sudo and no X tools) in a temporary folder, copies in the files
# of this clone's HEAD commit, and runs the README's two commands there as root:
#   ./play    with no display, it installs, builds and then exits 2 (cannot open a window),
#             which counts as a pass; then `./play --headless --frames 120` must exit 0
#   ./check   every test, the window tests under Xvfb among them
# The package mirror is the one this machine's apt sources name (or MIRROR=URI to choose one);
# JOBS=N limits the build's parallel jobs. Needs root and network access to that mirror; takes
# some minutes (about 5 with 8 build jobs), mostly the build; not part of CI. Prints how long
# each step took, and removes the folder at the end unless --keep is given (the mounts are
# undone either way).
#   sudo scripts/fresh-machine-check.sh [--keep]
set -euo pipefail

suite=bookworm
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
keep=0
case "${1:-}" in
  "") ;;
  --keep) keep=1 ;;
  *)
    echo "usage: $0 [--keep]" >&2
    exit 2
    ;;
esac

say() { printf '%(%H:%M:%S)T fresh-machine-check: %s\n' -1 "$*"; }
die() {
  say "FAILED: $*" >&2
  exit 1
}

[[ $(id -u) -eq 0 ]] || die "run it as root (debootstrap and chroot need it): sudo $0"
command -v git >/dev/null 2>&1 || die "git is needed to copy the clone"

# Prints "URI SUITE" for each deb source of this machine: one-line sources.list files and deb822
# .sources files (which may list several URIs and suites, and may be disabled).
host_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    awk '$1 == "deb" {
      i = 2
      if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
      if (i + 1 <= NF) print $i, $(i + 1)
    }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
    {
      delete field; key = ""
      for (n = 1; n <= NF; n++) {
        line = $n
        if (line ~ /^#/) continue
        if (line ~ /^[ \t]/) { if (key != "") field[key] = field[key] " " line; continue }
        colon = index(line, ":"); if (colon == 0) continue
        key = tolower(substr(line, 1, colon - 1)); field[key] = substr(line, colon + 1)
      }
      if (tolower(field["enabled"]) ~ /no/) next
      if (split(field["types"], types, /[ \t]+/) == 0) next
      deb = 0; for (t in types) if (types[t] == "deb") deb = 1
      if (!deb) next
      nu = split(field["uris"], uris, /[ \t]+/); ns = split(field["suites"], suites, /[ \t]+/)
      for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
        if (uris[u] != "" && suites[s] != "") print uris[u], suites[s]
    }' "$file"
  done
}

# The first of this machine's URIs that serves the given suite.
uri_for() {
  awk -v want="$1" '$2 == want { print $1; exit }' <<<"$sources"
}

sources="$(host_sources)"
mirror="${MIRROR:-$(uri_for "$suite")}"
if [[ -z $mirror ]]; then
  # A machine on another release names the same archive under its own suite.
  # shellcheck source=/dev/null
  codename="$(. /etc/os-release 2>/dev/null && [[ ${ID:-} == debian ]] && echo "${VERSION_CODENAME:-}")" || true
  [[ -n $codename ]] && mirror="$(uri_for "$codename")"
fi
[[ -n $mirror ]] || die "no Debian mirror found in this machine's apt sources; set MIRROR=URI"
updates="$(uri_for "$suite-updates")"
security="$(uri_for "$suite-security")"
say "mirror $mirror${security:+, security updates from $security}"

if ! command -v debootstrap >/dev/null 2>&1 || [[ ! -f /usr/share/keyrings/debian-archive-keyring.gpg ]]; then
  say "installing debootstrap on this machine"
  apt-get update -q >/dev/null
  env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    debootstrap debian-archive-keyring >/dev/null
fi

work="$(mktemp -d "${TMPDIR:-/var/tmp}/kelvora-fresh.XXXXXX")"
root="$work/root"
log="$work/log"

# Mount points under the chroot, deepest first (debootstrap mounts some of its own while it runs).
mounts_under_root() {
  awk -v root="$root/" 'index($5, root) == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

cleanup() {
  local status=$? pid proc point
  trap - EXIT INT TERM
  set +e
  # The steps run in the background so that a signal is seen at once; they stop first, then
  # whatever still runs inside the chroot (a server a test left behind), which would keep a mount busy.
  for pid in $(jobs -p); do kill -TERM "$pid" 2>/dev/null; done
  wait
  # Until none is left: a make or a test runner may start another while the others are killed.
  for _ in $(seq 1 50); do
    local found=0
    for proc in /proc/[0-9]*; do
      if [[ "$(readlink "$proc/root" 2>/dev/null)" == "$root" ]]; then
        kill -KILL "${proc#/proc/}" 2>/dev/null
        found=1
      fi
    done
    [[ $found == 1 ]] || break
    sleep 0.1
  done
  for point in $(mounts_under_root); do
    umount "$point" 2>/dev/null || umount -l "$point" || say "could not unmount $point" >&2
  done
  if [[ -n "$(mounts_under_root)" ]]; then
    say "something is still mounted under $root; left $work in place" >&2
  elif [[ $keep == 1 ]]; then
    say "kept the chroot in $root and the logs in $work"
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a command in the background and waits for it, so that the traps above run at once on a
# signal rather than when the command ends; returns the command's status.
in_background() {
  "$@" &
  wait $!
}

started=$SECONDS
elapsed() { printf '%dm%02ds' $(((SECONDS - $1) / 60)) $(((SECONDS - $1) % 60)); }
phases=()

say "debootstrap $suite into $root"
step=$SECONDS
if ! in_background debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$log.debootstrap" 2>&1; then
  tail -n 20 "$log.debootstrap" >&2
  die "debootstrap failed (--keep keeps its whole log)"
fi
phases+=("debootstrap $(elapsed "$step")")

{
  echo "deb $mirror $suite main"
  [[ -n $updates ]] && echo "deb $updates $suite-updates main"
  [[ -n $security ]] && echo "deb $security $suite-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"

# The committed files only, as a fresh clone has them: no build folder, no local changes.
if [[ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]]; then
  say "note: local changes are not committed and so not checked"
fi
mkdir -p "$root/root/kelvora"
git -C "$repo" archive HEAD | tar -x -C "$root/root/kelvora"
say "copied $(git -C "$repo" rev-parse --short HEAD) into /root/kelvora"

# A login's environment, not this shell's: nothing of this machine's set-up leaks in.
in_chroot() {
  local environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root
    USER=root LOGNAME=root SHELL=/bin/bash TERM="${TERM:-dumb}")
  local name
  for name in JOBS http_proxy https_proxy no_proxy; do
    [[ -n ${!name:-} ]] && environment+=("$name=${!name}")
  done
  chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/bash -c "cd /root/kelvora && $1"
}

# The command's output, each line stamped with the time.
stamped() {  # command, log file
  { in_chroot "$1" </dev/null 2>&1; echo $? >"$2.status"; } |
    while IFS= read -r line || [[ -n $line ]]; do printf '%(%H:%M:%S)T %s\n' -1 "$line"; done |
    tee "$2"
}

# Runs a command in the chroot, its output kept in a log file; returns the command's status.
run_step() {  # name, command, log file
  say "$1: $2"
  in_background stamped "$2" "$3" || true
  return "$(cat "$3.status" 2>/dev/null || echo 1)"
}

step=$SECONDS
status=0
run_step play ./play "$log.play" || status=$?
[[ $status == 2 ]] || die "./play exited $status, not 2 (no display)"
[[ -x $root/root/kelvora/build/debug/app/kelvora ]] || die "./play left no game binary"
phases+=("./play: install and build $(elapsed "$step")")
# The apt history of a fresh system is that of ./play's install alone.
if apt_times=$(awk '/^Start-Date:/ && !start { start = $2 " " $3 } /^End-Date:/ { end = $2 " " $3 }
    END { if (start != "") print start "|" end }' "$root/var/log/apt/history.log" 2>/dev/null) &&
  [[ -n $apt_times ]]; then
  apt_seconds=$(($(date -d "${apt_times#*|}" +%s) - $(date -d "${apt_times%|*}" +%s)))
  phases+=("  of which apt-get install $((apt_seconds / 60))m$(printf %02d $((apt_seconds % 60)))s")
fi

step=$SECONDS
status=0
run_step "play headless" "./play --headless --frames 120" "$log.headless" || status=$?
[[ $status == 0 ]] || die "./play --headless exited $status"
phases+=("./play --headless $(elapsed "$step")")

step=$SECONDS
status=0
run_step check ./check "$log.check" || status=$?
[[ $status == 0 ]] || die "./check exited $status"
# A window test skips itself when a tool is missing; here every tool must be there.
if grep -E 'window_test_[a-z_]+ .*Skipped' "$log.check" >&2; then
  die "window tests were skipped"
fi
grep -qE 'window_test_[a-z_]+ .*Passed' "$log.check" || die "no window test ran"
phases+=("./check $(elapsed "$step")")

say "passed in $(elapsed "$started"):"
for phase in "${phases[@]}"; do
  say "  $phase"
done
