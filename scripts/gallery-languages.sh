#!/usr/bin/env bash
# The gallery in every language: one autoplayed run per language, each writing its pictures and
# contact sheet into DIR/<code>, so that a text too long for its place shows on every screen.
usage() {
  cat <<'USAGE'
usage: scripts/gallery-languages.sh [-j JOBS] [--battles N] DIR [CODE...]
  DIR          where the galleries go, one folder per language (DIR/en, DIR/jp, ...)
  CODE         the languages (default all ten: en cn tw jp es fr ge it kr pu)
  -j JOBS      runs side by side (default $GLYPHFALL_JOBS, else 1)
  --battles N  battles each run plays (default 1)
  -h, --help   this text
Each run logs into DIR/<code>.log. Exit status: 0 every run done, 1 a run failed, 2 usage error.
USAGE
}
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${GLYPHFALL_JOBS:-1} battles=1 dir=
codes=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    -j) [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }; jobs=$2; shift ;;
    --battles) [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }; battles=$2; shift ;;
    -*) echo "gallery-languages.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) if [ -z "$dir" ]; then dir=$1; else codes+=("$1"); fi ;;
  esac
  shift
done
[ -n "$dir" ] || { usage >&2; exit 2; }
[ ${#codes[@]} -gt 0 ] || codes=(en cn tw jp es fr ge it kr pu)
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

cmake --preset dev >/dev/null
cmake --build --preset dev --target glyphfall glyphfall_java assets >/dev/null

run() {
  local code=$1
  # Each run keeps its save folder apart, so the runs start alike and do not meet.
  local save
  save=$(mktemp -d)
  if build/dev/bin/glyphfall-play --headless --size 720x1280 --autoplay --battles "$battles" --seed 1 \
       --language "$code" --gallery "$dir/$code" --save-dir "$save" >"$dir/$code.log" 2>&1; then
    echo "gallery $code: $dir/$code/contact-sheet.png"
  else
    echo "gallery $code: failed, see $dir/$code.log" >&2
    : >"$dir/$code.failed"
  fi
  rm -rf "$save"
}
rm -f "$dir"/*.failed
for code in "${codes[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$code" &
done
wait
if compgen -G "$dir/*.failed" >/dev/null; then exit 1; fi
