#!/usr/bin/env bash
# Whole-game figures of an autoplayed headless session through the launcher and the JVM:
#   - frames a second of headless autoplayed battles (the summary's measured frame time),
#   - time from the process's start to the first frame that shows the home screen,
#   - peak memory of a long autoplay and the resident memory after each battle (flat or growing).
#
#   bench/autoplay_session.sh [BUILD_DIR] [BATTLES] [SIZE] [OPTION...]  (defaults: build/dev 20 450x800)
#
# A headless session without screenshots draws nothing: the figures are the game's own cost. Add
# --draw to draw every frame (the cost of the pictures too). bench/balance_report.sh times a
# balance report.
#
# Runs on the quick configuration of the end-to-end tests (three levels, fast waves), so that a
# battle lasts seconds; the frame cost is the battle scene's, whatever the configuration.
set -euo pipefail
build="${1:-build/dev}"
battles="${2:-20}"
size="${3:-450x800}"
shift $(($# < 3 ? $# : 3))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/res"
for f in "$build"/resources/*; do
  case "$(basename "$f")" in config.bin|gameConfig.json) ;; *) ln -s "$(realpath "$f")" "$work/res/" ;; esac
done
cat > "$work/quick.json" <<'JSON'
{"VERSION":"quick","MAX_LEVEL":3,"SCORE":[60,150],"MIN_NUM":[3,3,4],"MAX_NUM":[3,4,5],
 "COOL_TIME":[1.5,1.2,1.0],"SPEED":[900,1000,1100],
 "RANDOM_TYPE":[[60,40,0,0,0],[40,40,20,0,0],[30,30,20,20,0]],"MOVE_TYPE":[[100,0],[90,10],[80,20]],
 "MONSTER_SCORE_LIST":[10,15,20,40,70],"AchievementConfig":[]}
JSON
"$build/bin/gf-datafile" encrypt "$work/quick.json" "$work/res/config.bin" >/dev/null
"$build/bin/glyphfall-play" --headless --autoplay --battles "$battles" --skill casual --seed 1 --size "$size" \
  --resources "$work/res" --save-dir "$work/save" "$@" 2>&1 | grep '^AUTOPLAY: \(battles\|frames\|measured\)'
