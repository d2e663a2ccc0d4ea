#!/usr/bin/env bash
# Fails when a core folder includes from the window program, the platform layer or the Qt XML
# reader: dependencies point one way, from app/, platform/ and xml/ down to the core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
core_folders=(core settings songs chordfile chords midi conductor player remote engine interchange setlist)
wrong=$(cd "$root/src" && grep -rnE '#include[[:space:]]*[<"](app|platform|xml)/' "${core_folders[@]}" || true)
if [ -n "$wrong" ]; then
  echo "These core files include from app/, platform/ or xml/; move the shared piece down instead:" >&2
  echo "$wrong" >&2
  exit 1
fi
echo "Layer check: no core folder includes from app/, platform/ or xml/."
