#!/usr/bin/env bash
# Checks every #include of engine/, game/ and tools/ against the layers that docs/architecture.md
# declares: engine/ includes nothing of ours above it, game/ includes no tool, and a file of one
# layer of game/ includes only its own layer and those listed before it. A file in a folder that
# no layer claims fails too, so a new folder is declared before it is used.
#
#   scripts/check-layers.sh [ROOT]     (ROOT defaults to the repository this script is in)
set -euo pipefail

root=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"}
doc="$root/docs/architecture.md"
[[ -f $doc ]] || { echo "check-layers: $doc is missing" >&2; exit 2; }

# The layer table is the fenced block that starts with ```layers: one "name entry..." per line,
# lowest layer first, an entry being a folder or a file pair without its extension.
layers=$(awk '/^```layers/{inside=1; next} /^```/{inside=0} inside && NF' "$doc")
[[ -n $layers ]] || { echo "check-layers: no \`\`\`layers block in $doc" >&2; exit 2; }

cd "$root"
mapfile -t files < <(find engine game tools -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

# grep prints file:line:text for every quoted include; awk judges each one.
grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" /dev/null |
awk -v table="$layers" '
  BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; ++i) {
      k = split(rows[i], cols, /[[:space:]]+/)
      for (j = 2; j <= k; ++j) { folder[cols[j]] = cols[1]; rank[cols[1]] = i }
    }
    failures = 0
  }
  # The layer of a path under game/: the longest declared entry that holds it, a folder or one
  # file pair named without its extension.
  function layer_of(path,    best, f) {
    best = ""
    for (f in folder)
      if ((index(path, f "/") == 1 || index(path, f ".") == 1) && length(f) > length(best)) best = f
    return best == "" ? "" : folder[best]
  }
  function fail(where, message) { print where ": " message; ++failures }
  {
    split($0, parts, ":")
    file = parts[1]; line = parts[2]
    match($0, /"[^"]+"/); target = substr($0, RSTART + 1, RLENGTH - 2)
    where = file ":" line
    if (file ~ /^engine\//) {
      if (target ~ /^(game|tools|app)\//) fail(where, "engine/ may not include " target)
      next
    }
    if (file ~ /^tools\//) next
    # file is under game/
    if (target ~ /^(tools|app)\//) { fail(where, "game/ may not include the tool " target); next }
    from = layer_of(file)
    if (from == "") { if (!(file in unclaimed)) fail(file, "is in no layer of docs/architecture.md"); unclaimed[file]; next }
    if (target !~ /^game\//) next
    to = layer_of(target)
    if (to == "") { fail(where, target " is in no layer of docs/architecture.md"); next }
    if (rank[to] > rank[from]) fail(where, from " may not include " target " (" to " is above " from ")")
  }
  END {
    if (failures > 0) { print failures " include(s) against the layers of docs/architecture.md"; exit 1 }
  }'
