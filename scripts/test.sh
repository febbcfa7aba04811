#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds the normal and the sanitizer build, checks
# the include boundaries and clang-tidy (dev), and runs every suite in both.
# Usage: scripts/test.sh [dev|asan]   (default: both)
set -euo pipefail
case "${1:-}" in
  -h | --help) echo "usage: scripts/test.sh [dev|asan]...   build and test these presets (default: dev asan)"; exit 0 ;;
  -*) echo "test.sh: unknown option $1 (usage: scripts/test.sh [dev|asan]...)" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== clang-format"
git ls-files -z '*.cpp' '*.h' '*.hpp' '*.c' | xargs -0 clang-format --dry-run -Werror

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(dev asan)
for p in "${presets[@]}"; do
  echo "== $p: configure and build"
  cmake --preset "$p" >/dev/null
  scripts/check_includes.py --rules "build/$p/module_rules.txt"
  cmake --build --preset "$p"
  if [ "$p" = dev ]; then
    echo "== dev: clang-tidy (engine/, Classes/)"
    run-clang-tidy -p build/dev -j "${GLYPHFALL_JOBS:-8}" -quiet "$PWD/(engine|Classes)/.*\.cpp$" >build/dev/clang-tidy.log 2>&1 ||
      { grep -E 'warning:|error:' build/dev/clang-tidy.log | sort -u; echo "clang-tidy found the above"; exit 1; }
  fi
  echo "== $p: test"
  ctest --preset "$p"
done
