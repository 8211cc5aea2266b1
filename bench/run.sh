#!/usr/bin/env bash
# Whole-process benchmark: the release `helper` against floor programs of ours, side by side in
# one run. A floor program is a static C program that writes the same bytes as the helper with
# one write(2) and ends with the same status; the reload's floor does the same two posix_spawn
# runs of the launchctl stand-in. Per request it prints the median wall-time ratio to the floor
# (hyperfine, the two programs alternating round by round), the instructions that callgrind
# counts, the peak resident set and the minor page faults of both, all in a fixed `env -i`
# environment; the same for three requests of the example program `pantry`, whose instruction
# targets are the helper's plus a cost for each byte that it writes beyond the helper's; then the
# peak resident set above the floor's for large command lines of every shape
# against a budget that grows with their size; then, for `cloud`, a program of 1,111 commands, the
# instructions and the peak resident set of requests on one path, and the instructions per byte of
# the outputs that describe its whole tree. One table, under a line with the commit, the date, the
# machine and its load average at the start and at the end (wall times only mean something on a
# machine with no other load).
#
#   bench/run.sh            build the `bench` preset, then measure and print the table
#   bench/run.sh --micro    run the Google Benchmark micro-benchmarks instead (extra flags pass on)
#
# BENCH_ROUNDS (default 10) rounds of BENCH_RUNS (default 30) runs per program and request;
# BENCH_PROBE_RUNS (default 50) runs for the resident set and the page faults.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/bench

scripts/setup.sh >&2
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null

if [ "${1:-}" = --micro ]; then
  shift
  exec "$build/bench/helper_benchmarks" "$@"
fi

rounds=${BENCH_ROUNDS:-10}
runs=${BENCH_RUNS:-30}
probe_runs=${BENCH_PROBE_RUNS:-50}
helper=$build/app/helper
pantry=$build/examples/pantry/pantry
stand_in=$build/bench/launchctl-stand-in
probe=$build/bench/rusage-probe
work=$build/whole-process
home=$work/home
rm -rf "$work"
mkdir -p "$home/Library/LaunchAgents"

cc=$(command -v gcc || command -v cc)
static=()
[ "$(uname -s)" = Linux ] && static=(-static)
hyperfine=$(command -v hyperfine)
valgrind=$(command -v valgrind || true)

# Every measured process sees exactly this environment, and the variables of its request
# (`request_env`, set for each request; none for most).
request_env=()
fixed() { env -i HOME="$home" "${request_env[@]}" "$@"; }

# name|arguments (split on spaces)
scenarios=(
  "help|--help"
  "error|reload-launch-agent"
  "dump|--experimental-dump-help"
  "bash|--generate-completion-script bash"
  "zsh|--generate-completion-script zsh"
  "fish|--generate-completion-script fish"
  "reload|reload-launch-agent --service-identifier com.example.agent"
)

# The example program `pantry` on the layer: its help, an error and a completion call-back as its
# zsh script makes it, each against its own floor. The instruction target of each is the helper's
# for that request plus 15 for every byte that pantry writes beyond what the helper writes for the
# same arguments (report.py computes it from the two byte counts).
# name|variables (split on spaces; "-" for none)|arguments (split on spaces)
pantry_scenarios=(
  "pantry-help|-|--help"
  "pantry-error|-|stock add --count 2"
  "pantry-callback|CLI_SHELL=zsh CLI_SHELL_VERSION=5.9|---completion stock list -- --shelf 4 1 pantry stock list --shelf f"
)

# build_write_floor NAME PROGRAM ARGUMENTS...: the floor of an output request, the bytes, stream
# and status of PROGRAM, built into floor_write.c.
build_write_floor() {
  local name=$1 program=$2
  shift 2
  local status=0
  fixed "$program" "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  local fd bytes
  if [ -s "$work/$name.out" ] && [ ! -s "$work/$name.err" ]; then
    fd=1 bytes=$work/$name.out
  elif [ -s "$work/$name.err" ] && [ ! -s "$work/$name.out" ]; then
    fd=2 bytes=$work/$name.err
  else
    echo "bench: '$name' must write to exactly one stream" >&2
    exit 1
  fi
  {
    echo 'static const char floor_payload[] = {'
    od -An -v -tx1 "$bytes" | sed -E 's/ ([0-9a-f]{2})/0x\1,/g'
    echo '};'
  } >"$work/$name.h"
  "$cc" -O2 "${static[@]}" -DFLOOR_PAYLOAD="\"$work/$name.h\"" -DFLOOR_FD=$fd -DFLOOR_STATUS=$status \
    "$root/bench/floor_write.c" -o "$work/floor-$name"
  local floor_status=0
  fixed "$work/floor-$name" "$@" >"$work/$name.floor.out" 2>"$work/$name.floor.err" || floor_status=$?
  if [ $floor_status -ne $status ] || ! cmp -s "$work/$name.out" "$work/$name.floor.out" ||
    ! cmp -s "$work/$name.err" "$work/$name.floor.err"; then
    echo "bench: the floor of '$name' does not write what $program writes" >&2
    exit 1
  fi
}

build_reload_floor() {
  "$cc" -O2 "${static[@]}" -DFLOOR_TOOL="\"$stand_in\"" "$root/bench/floor_reload.c" -o "$work/floor-reload"
  local program
  for program in "$helper" "$work/floor-reload"; do
    if ! fixed "$program" "$@" >/dev/null 2>&1; then
      echo "bench: '$program $*' did not reload through $stand_in (configure with the bench preset)" >&2
      exit 1
    fi
  done
}

# Instructions of one run under callgrind (children not followed), or "-" without valgrind.
instructions() {
  if [ -z "$valgrind" ]; then
    echo -
    return
  fi
  fixed "$valgrind" --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# The machine's load average over 1, 5 and 15 minutes.
load() { uptime | sed 's/.*load averages*: *//; s/,* \{1,\}/ /g'; }
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
[ -z "$(git status --porcelain --untracked-files=no 2>/dev/null)" ] || commit="$commit with local changes"
load_before=$(load)

# measure_request NAME PROGRAM ARGUMENTS...: the measurements of PROGRAM against the floor of the
# request, in the environment of `fixed`, as one line of cells to standard output without its
# newline (the caller may add cells).
measure_request() {
  local name=$1 program=$2
  shift 2
  if [ "$name" = reload ]; then build_reload_floor "$@"; else build_write_floor "$name" "$program" "$@"; fi
  local floor=$work/floor-$name round pair
  for ((round = 1; round <= rounds; round++)); do
    # Alternate which program goes first, so that drift in the machine's load hits both alike.
    pair=("$program $*" "$floor $*")
    ((round % 2)) || pair=("${pair[1]}" "${pair[0]}")
    fixed "$hyperfine" -N -i --style none --warmup 3 --runs "$runs" \
      --export-json "$work/$name.round$round.json" "${pair[@]}" >/dev/null 2>&1
  done
  local program_rss program_faults floor_rss floor_faults
  read -r program_rss program_faults < <(fixed "$probe" "$probe_runs" "$program" "$@")
  read -r floor_rss floor_faults < <(fixed "$probe" "$probe_runs" "$floor" "$@")
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s' "$name" "$program $*" "$floor $*" \
    "$(instructions "$program" "$@")" "$(instructions "$floor" "$@")" \
    "$program_rss" "$floor_rss" "$program_faults" "$floor_faults"
}

measurements=$work/measurements.tsv
: >"$measurements"
for scenario in "${scenarios[@]}"; do
  name=${scenario%%|*}
  read -r -a args <<<"${scenario#*|}"
  echo "bench: $name" >&2
  measure_request "$name" "$helper" "${args[@]}" >>"$measurements"
  echo >>"$measurements"
done

# pantry's requests, each with the bytes that pantry and the helper write for its arguments
# (both streams: a failure's status is part of the request, not of the count).
examples=$work/examples.tsv
: >"$examples"
for scenario in "${pantry_scenarios[@]}"; do
  IFS='|' read -r name variables arguments <<<"$scenario"
  read -r -a args <<<"$arguments"
  request_env=()
  [ "$variables" = - ] || read -r -a request_env <<<"$variables"
  echo "bench: $name" >&2
  measure_request "$name" "$pantry" "${args[@]}" >>"$examples"
  pantry_bytes=$( (fixed "$pantry" "${args[@]}" 2>&1 || true) | wc -c)
  helper_bytes=$( (fixed "$helper" "${args[@]}" 2>&1 || true) | wc -c)
  printf '\t%s\t%s\n' "$pantry_bytes" "$helper_bytes" >>"$examples"
done
request_env=()

# Memory by size, not shape: the peak resident set above the floor's, for command lines of A
# arguments and B bytes of every shape, against 64 x A + 16 x B bytes. The floor gets the same
# arguments, so both hold the vector the system passes.
shape_runs=${BENCH_SHAPE_RUNS:-11}
shapes=$work/shapes.tsv
: >"$shapes"
# measure_shape NAME LABEL ARGUMENTS...
measure_shape() {
  local name=$1 label=$2
  shift 2
  echo "bench: $label" >&2
  build_write_floor "$name" "$helper" "$@"
  local helper_rss floor_rss bytes=0 argument
  read -r helper_rss _ < <(fixed "$probe" "$shape_runs" "$helper" "$@")
  read -r floor_rss _ < <(fixed "$probe" "$shape_runs" "$work/floor-$name" "$@")
  for argument in "$@"; do bytes=$((bytes + ${#argument})); done
  printf '%s\t%s\t%s\t%s\t%s\n' "$label" "$#" "$bytes" "$helper_rss" "$floor_rss" >>"$shapes"
}
# 200,000 arguments need more than the 2 MiB that exec passes under the usual 8 MiB stack limit
# (a quarter of it).
ulimit -s 65536
letters=$(head -c 131070 /dev/zero | tr '\0' x)
groups=()
for ((i = 0; i < 15; i++)); do groups+=("-$letters"); done
mapfile -t short < <(yes -- -xy | head -n 200000)
measure_shape groups "15 x (- and 131,070 letters)" "${groups[@]}"
measure_shape short "200,000 x -xy" "${short[@]}"
measure_shape long "one argument of 131,071 bytes" "x$letters"

# The shapes that end up positional or unexpected, and a help request with many words.
mapfile -t many_a < <(yes a | head -n 200000)
mapfile -t many_empty < <(yes '' | head -n 300000)
mapfile -t many_help < <(yes help | head -n 100000)
mapfile -t many_dash < <(yes -- - | head -n 100000)
mapfile -t many_terminators < <(yes -- -- | head -n 100000)
measure_shape many_a '200,000 x "a"' "${many_a[@]}"
measure_shape many_empty '300,000 x ""' "${many_empty[@]}"
measure_shape many_help 'help and 100,000 x "help"' help "${many_help[@]}"
measure_shape many_dash '100,000 x "-"' "${many_dash[@]}"
measure_shape many_terminators '100,000 x "--"' "${many_terminators[@]}"

# `helper help help ...` with 450,000 arguments answers the same under a 64 MiB address-space limit
# as without one.
mapfile -t deep_help < <(yes help | head -n 450000)
limited=$work/limited
limit_status=0 free_status=0
fixed "$helper" "${deep_help[@]}" >"$limited.free.out" 2>&1 || free_status=$?
(ulimit -v 65536 && fixed "$helper" "${deep_help[@]}") >"$limited.out" 2>&1 || limit_status=$?
if [ $limit_status -eq $free_status ] && cmp -s "$limited.out" "$limited.free.out"; then
  echo ok >"$work/limited.txt"
else
  echo "MISS (status $limit_status, not $free_status)" >"$work/limited.txt"
fi

# A program of 1,111 commands: what a request on one path costs, and what the outputs that
# describe the whole tree cost for each byte they write.
cloud=$build/bench/cloud
large=$work/large.tsv
: >"$large"
large_scenarios=(
  "help|--help"
  "help of a leaf|storage volumes create --help"
  "missing option at a leaf|storage volumes create"
  "a leaf that parses|storage volumes create --name data"
  "call-back at a leaf|---completion storage volumes create -- --profile 5 1 cloud storage volumes create --profile p"
  "dump|--experimental-dump-help"
  "bash|--generate-completion-script bash"
  "zsh|--generate-completion-script zsh"
  "fish|--generate-completion-script fish"
)
for scenario in "${large_scenarios[@]}"; do
  name=${scenario%%|*}
  read -r -a args <<<"${scenario#*|}"
  echo "bench: cloud $name" >&2
  # A failure's status is part of the request; only the bytes are counted here.
  bytes=$( (fixed "$cloud" "${args[@]}" 2>&1 || true) | wc -c)
  read -r cloud_rss _ < <(fixed "$probe" "$probe_runs" "$cloud" "${args[@]}")
  printf '%s\t%s\t%s\t%s\n' "$name" "$(instructions "$cloud" "${args[@]}")" "$cloud_rss" "$bytes" >>"$large"
done

cpus=$(getconf _NPROCESSORS_ONLN)
cpu_model=$( (grep -m1 'model name' /proc/cpuinfo 2>/dev/null || sysctl -n machdep.cpu.brand_string 2>/dev/null) |
  sed 's/.*: *//')
cat >"$work/stamp.txt" <<STAMP
Measured by \`bench/run.sh\` at commit $commit on $(date -u +%Y-%m-%d): the \`bench\` preset's release
build on $(uname -s) $(uname -m), $cpus cores${cpu_model:+ ($cpu_model)}; load average (1, 5, 15 minutes)
$load_before at the start and $(load) at the end. Wall time: hyperfine \`-N\`, $rounds round(s) of $runs runs,
the two programs alternating; instructions: one callgrind run; resident set and faults: the median
of $probe_runs runs ($shape_runs for the large command lines), all under \`env -i HOME=...\`.
STAMP
python3 "$root/bench/report.py" "$work"
