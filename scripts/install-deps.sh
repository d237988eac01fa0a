#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, on a machine that may
# have nothing but bash and apt-get (./play and ./check call it before make exists).
# Idempotent: when every package is already present it does nothing and uses no network.
set -euo pipefail

PACKAGES=(
  build-essential make cmake pkg-config ccache clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev
  nlohmann-json3-dev
  libssl-dev
  libspdlog-dev libfmt-dev
  libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfontconfig-dev fonts-dejavu-core
  # The window tests: a virtual display, its window lookup (xwininfo), screenshots and their checks.
  xvfb x11-utils imagemagick
  clang libclang-rt-14-dev
  # The linker the build prefers (it falls back to the default one without it).
  lld
  # The soak's peak memory of each run (GNU time).
  time
)

# Extra packages for driving the game by hand in a virtual display: pass --with-display-tools.
DISPLAY_TOOLS=(xdotool)

want=("${PACKAGES[@]}")
if [[ "${1:-}" == "--with-display-tools" ]]; then
  want+=("${DISPLAY_TOOLS[@]}")
fi

missing=()
for pkg in "${want[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: apt-get not found; install these packages by hand: ${missing[*]}" >&2
  exit 1
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not root and sudo is not available; install these packages as root: ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
# Through env, since sudo drops the caller's environment: no package may stop to ask questions.
apt_get=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
if ! "${apt_get[@]}" update -q; then
  echo "install-deps: apt-get update failed (no network or no package lists?)" >&2
  exit 1
fi
if ! "${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}"; then
  echo "install-deps: apt-get install failed for: ${missing[*]}" >&2
  exit 1
fi
