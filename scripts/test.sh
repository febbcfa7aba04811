#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds the normal and the sanitizer build, checks
# the include boundaries and clang-tidy (dev), and runs every suite in both. The arm64 and armhf
# presets cross-build and run every suite under qemu-user (scripts/install-deps.sh lays their
# sysroot); GLYPHFALL_EMULATED_JOBS (default 6) suites of theirs run side by side.
# Usage: scripts/test.sh [dev|asan|arm64|armhf]...   (default: dev asan)
set -euo pipefail
usage="usage: scripts/test.sh [dev|asan|arm64|armhf]...   build and test these presets (default: dev asan)"
case "${1:-}" in
  -h | --help) echo "$usage"; exit 0 ;;
  -*) echo "test.sh: unknown option $1 ($usage)" >&2; exit 2 ;;
esac
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(dev asan)
for p in "${presets[@]}"; do
  case "$p" in
    dev | asan | arm64 | armhf) ;;
    *) echo "test.sh: unknown preset $p ($usage)" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
scripts/install-deps.sh "${presets[@]}"

echo "== clang-format"
git ls-files -z '*.cpp' '*.h' '*.hpp' '*.c' | xargs -0 clang-format --dry-run -Werror

for p in "${presets[@]}"; do
  start=$SECONDS
  echo "== $p: configure and build"
  cmake --preset "$p" >/dev/null
  [ "$p" = dev ] && scripts/check_includes.py --rules "build/$p/module_rules.txt"
  cmake --build --preset "$p"
  if [ "$p" = dev ]; then
    echo "== dev: clang-tidy (engine/, Classes/)"
    run-clang-tidy -p build/dev -j "${GLYPHFALL_JOBS:-8}" -quiet "$PWD/(engine|Classes)/.*\.cpp$" >build/dev/clang-tidy.log 2>&1 ||
      { grep -E 'warning:|error:' build/dev/clang-tidy.log | sort -u; echo "clang-tidy found the above"; exit 1; }
  fi
  echo "== $p: test"
  case "$p" in
    arm64 | armhf) ctest --preset "$p" -j "${GLYPHFALL_EMULATED_JOBS:-6}" ;;
    *) ctest --preset "$p" ;;
  esac
  echo "== $p: done in $((SECONDS - start)) s"
done
