#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer build, and runs every suite in both.
# Usage: scripts/test.sh [dev|asan]   (default: both)
set -euo pipefail
case "${1:-}" in
  -h | --help) echo "usage: scripts/test.sh [dev|asan]...   build and test these presets (default: dev asan)"; exit 0 ;;
  -*) echo "test.sh: unknown option $1 (usage: scripts/test.sh [dev|asan]...)" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
scripts/install-deps.sh

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(dev asan)
for p in "${presets[@]}"; do
  echo "== $p: configure and build"
  cmake --preset "$p" >/dev/null
  cmake --build --preset "$p"
  echo "== $p: test"
  ctest --preset "$p"
done
