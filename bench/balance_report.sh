#!/usr/bin/env bash
# Wall time of a balance report through the launcher, on the shipped configuration:
#
#   bench/balance_report.sh [BUILD_DIR] [BATTLES] [SKILLS] [JOBS] [-- EXTRA LAUNCHER OPTIONS]
#       (defaults: build/dev 20 novice,expert, JOBS as the launcher's default: one per core)
#
# Prints the elapsed seconds, the battles and frames played, and the load average before and
# after (the machine may be shared: compare runs made under the same load). A build without the
# -j option (before worker processes) is run without it; then JOBS is ignored.
set -euo pipefail
build="${1:-build/dev}"
battles="${2:-20}"
skills="${3:-novice,expert}"
jobs="${4:-}"
shift $(($# < 4 ? $# : 4))
[ "${1:-}" = "--" ] && shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
args=(--headless --balance-report "$work/report.png" --battles "$battles" --skill "$skills" --seed 1
      --save-dir "$work/save" "$@")
if [ -n "$jobs" ] && "$build/bin/glyphfall-play" --help | grep -q -- '--jobs'; then args+=(-j "$jobs"); fi
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s.%N)
"$build/bin/glyphfall-play" "${args[@]}" >"$work/out.log" 2>&1 || { tail -20 "$work/out.log"; exit 1; }
end=$(date +%s.%N)
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
grep -E '^AUTOPLAY: (battles|frames|balance report of)' "$work/out.log" || true
printf 'elapsed %s s for %s battles of %s (%s)\n' "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')" "$battles" "$skills" \
  "${jobs:+-j $jobs}"
