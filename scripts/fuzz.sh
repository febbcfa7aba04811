#!/usr/bin/env bash
# Runs the libFuzzer targets of the sanitizer build for a while each, over the shipped seeds
# (fuzz/corpus/<name>) and the corpus grown by earlier runs, and prints per target the executions,
# the coverage and the findings.
usage() {
  cat <<'EOF'
usage: scripts/fuzz.sh [-j JOBS] [--merge] [SECONDS [TARGET...]]
  SECONDS   time per target (default 60)
  TARGET    a fuzz target by name: csv, game_config, ... (default: every fuzz/*.cpp)
  -j JOBS   how many targets run side by side (default 1)
  --merge   afterwards, copy the grown inputs that add coverage into fuzz/corpus/<name>
  -h, --help  this text
The grown corpus stays in build/asan/fuzz/corpus_<name> (the CTest runs use it too); findings
(crash-*, leak-*, timeout-*, oom-*) land in build/asan/fuzz/findings/<name>/. Exit status: 0 no
findings, 1 findings, 2 usage error.
EOF
}
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=1 merge=0 seconds=
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    -j) [ $# -ge 2 ] || { usage >&2; exit 2; }; jobs=$2; shift ;;
    --merge) merge=1 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *)
      if [ -z "$seconds" ] && [ ${#targets[@]} -eq 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
        seconds=$1
      else
        targets+=("$1")
      fi
      ;;
  esac
  shift
done
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: -j wants a positive number, not '$jobs'" >&2; exit 2; }
seconds=${seconds:-60}
[ "$seconds" -gt 0 ] || { echo "fuzz.sh: SECONDS must be positive" >&2; exit 2; }
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
for t in "${targets[@]}"; do
  [ -f "fuzz/$t.cpp" ] || { echo "fuzz.sh: no fuzz target '$t' (fuzz/$t.cpp)" >&2; exit 2; }
done

scripts/install-deps.sh
build=build/asan
cmake --preset asan >/dev/null
cmake --build --preset asan --target "${targets[@]/#/fuzz_}"

# Progress: on a terminal one line that updates in place, otherwise plain lines.
clear_line=
[ -t 1 ] && clear_line=$'\r\033[K'
clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
progress() {
  local line="targets $1 of $2, $(clock "$SECONDS") elapsed"
  [ "$1" -gt 0 ] && [ "$1" -lt "$2" ] && line+=", about $(clock $((SECONDS * ($2 - $1) / $1))) left"
  if [ -n "$clear_line" ]; then
    printf '%s%s' "$clear_line" "$line"
    [ "$1" -lt "$2" ] || echo
  else
    echo "PROGRESS: $line"
  fi
}

run_one() {
  local t=$1
  local work=$build/fuzz/corpus_$t found=$build/fuzz/findings/$t log=$build/fuzz/fuzz_$t.log
  mkdir -p "$work" "$found"
  local seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  local before
  before=$(find "$work" -type f | wc -l)
  touch "$found/.started"
  # Leak checks stay on; -timeout turns a hang into a finding instead of a stalled run.
  ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
    "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$found/" "$work" "${seeds[@]}" >"$log" 2>&1 || true
  local execs cov ft after new
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  after=$(find "$work" -type f | wc -l)
  new=$(find "$found" -type f -newer "$found/.started" ! -name '.started' | wc -l)
  printf '%s%-16s %12s execs in %ss  cov %6s  ft %6s  corpus %5s (+%s)  findings %s\n' "$clear_line" "$t" "${execs:-?}" \
    "$seconds" "${cov:-?}" "${ft:-?}" "$after" "$((after - before))" "$new"
  if [ "$new" -gt 0 ]; then
    find "$found" -type f -newer "$found/.started" ! -name '.started' -printf '    %p\n'
    grep -m1 -E '^==[0-9]+==ERROR|^SUMMARY|runtime error|deadly signal|ALARM' "$log" | sed 's/^/    /' || true
    echo "    log: $log"
    return 1
  fi
}

echo "== fuzzing ${#targets[@]} target(s), ${seconds}s each, $jobs at a time"
status=0
pids=()
done_count=0
SECONDS=0
progress 0 ${#targets[@]}
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
    progress $((++done_count)) ${#targets[@]}
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || status=1
  progress $((++done_count)) ${#targets[@]}
done

if [ "$merge" = 1 ]; then
  for t in "${targets[@]}"; do
    mkdir -p "fuzz/corpus/$t"
    n0=$(find "fuzz/corpus/$t" -type f | wc -l)
    "$build/bin/fuzz_$t" -merge=1 -rss_limit_mb=4096 "fuzz/corpus/$t" "$build/fuzz/corpus_$t" \
      >"$build/fuzz/merge_$t.log" 2>&1 || { echo "$t: merge failed, see $build/fuzz/merge_$t.log"; status=1; }
    echo "$t: fuzz/corpus/$t $n0 -> $(find "fuzz/corpus/$t" -type f | wc -l) inputs"
  done
fi
exit $status
