#!/usr/bin/env bash
# Runs the layer check on small trees that break one rule each, with the project's own layer
# table, and on one that keeps them all.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check="$here/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME: a minimal tree with the project's layer table and two files that keep the rules.
tree() {
  local root="$work/$1"
  mkdir -p "$root/docs" "$root/engine/core" "$root/game/core" "$root/game/ship" "$root/tools"
  cp "$here/../docs/architecture.md" "$root/docs/"
  printf '#include "engine/core/Log.h"\n' > "$root/engine/core/Log.cpp"
  printf '#include "game/core/EventController.h"\n#include <vector>\n' > "$root/game/ship/SpaceShip.cpp"
  printf '#include "game/ship/SpaceShip.h"\n' > "$root/tools/Tool.cpp"
  echo "$root"
}

# expect NAME STATUS TEXT: the check on tree NAME exits with STATUS and prints TEXT.
expect() {
  local output status
  output=$("$check" "$work/$1" 2>&1); status=$?
  if [[ $status -ne $2 || $output != *"$3"* ]]; then
    echo "FAIL $1: status $status, expected $2 with \"$3\"; output:"; echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

tree clean > /dev/null
expect clean 0 ""

root=$(tree upward)
printf '#include "game/ship/SpaceShip.h"\n' > "$root/game/core/Utilities.cpp"
expect upward 1 "game/core/Utilities.cpp:1: core may not include game/ship/SpaceShip.h (ship is above core)"

root=$(tree engine-to-game)
printf '\n#include "game/core/SharedTypes.h"\n' >> "$root/engine/core/Log.cpp"
expect engine-to-game 1 "engine/core/Log.cpp:3: engine/ may not include game/core/SharedTypes.h"

root=$(tree game-to-tool)
printf '#include "tools/Tool.h"\n' > "$root/game/core/Utilities.cpp"
expect game-to-tool 1 "game/core/Utilities.cpp:1: game/ may not include the tool tools/Tool.h"

root=$(tree undeclared-folder)
mkdir -p "$root/game/stray"
printf '#include "game/core/SharedTypes.h"\n' > "$root/game/stray/Thing.cpp"
expect undeclared-folder 1 "game/stray/Thing.cpp: is in no layer of docs/architecture.md"

# The registry is a file pair of core/ that sits above the record it reads.
root=$(tree file-pair-layer)
printf '#include "game/core/SOReferenceProvider.h"\n' > "$root/game/core/Utilities.cpp"
expect file-pair-layer 1 "core may not include game/core/SOReferenceProvider.h (registry is above core)"

root=$(tree no-table)
printf '# Architecture\n' > "$root/docs/architecture.md"
expect no-table 2 "no \`\`\`layers block"

exit $((failures > 0))
