#!/usr/bin/env bash
# Runs the end-to-end tests of a build (the GoogleTest cases of the ctest label end-to-end), and
# the hostile cases that the sanitized build cannot run, under valgrind memcheck, following them
# into the helper and the other programs of the build that they start (shells and system tools
# are not followed). Fails on any memory error and on any leak
# definitely lost. The unit tests run in process under AddressSanitizer (the asan preset) instead;
# the release binary is linked statically, and memcheck cannot follow the allocations of a static
# program (it reports the C library's own start-up as reads of uninitialised memory).
#   scripts/valgrind.sh [preset [build-dir]]   default test-gcc in build/<preset>; builds it first
#                                              (a no-op when up to date)
# VALGRIND_JOBS sets how many test cases run at once (default 2); VALGRIND_LABELS the ctest labels
# whose cases run (a regular expression, default ^end-to-end$).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-test-gcc}
build=${2:-build/$preset}
cmake --preset "$preset" -B "$build" >/dev/null
cmake --build "$build"

logs=$(cd "$build" && pwd)/valgrind
rm -rf "$logs"
mkdir -p "$logs"
# The cases of a tight address-space limit, on the way that ends when memory runs out: the sanitized
# build cannot run them (its shadow memory does not fit the limit), so memcheck checks that way.
export VALGRIND_ALSO="HostileArguments.EndsWithAMessageWhenMemoryRunsOut"
VALGRIND_ALSO="$VALGRIND_ALSO HostileArguments.AnswersWithinMemoryThatGrowsWithTheSizeOfTheCommandLine"
export VALGRIND_LABELS=${VALGRIND_LABELS:-^end-to-end\$}
# Each test case as ctest runs it (its own process, so that the cases share the cores), from the
# folder ctest would run it in.
ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, os, re, sys
labels = re.compile(os.environ["VALGRIND_LABELS"])
also = os.environ["VALGRIND_ALSO"].split()
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if len(command) < 2 or not command[1].startswith("--gtest_filter="):
        continue
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}
    if test["name"] not in also and not any(labels.search(l) for l in properties.get("LABELS", [])):
        continue
    print(properties.get("WORKING_DIRECTORY", "."), command[0], command[1][len("--gtest_filter="):])
' >"$logs/cases"
[ -s "$logs/cases" ] || { echo "valgrind: no test case of the labels in $build" >&2; exit 1; }

# Valgrind runs posix_spawn as a fork and an exec, so an exec that fails shows as a started child
# ending with status 127 instead of as the spawn's error; the cases of tools that cannot start
# expect that error, so they run only natively.
CANNOT_START='*CannotStart*:PosixProcessRunner.ReportsTheErrnoOfAFailedLaunch'
export CANNOT_START="$CANNOT_START:LaunchctlRunner.RunsARealTool"
# Valgrind takes a descriptor of its own when the program starts with standard output or error
# closed, so the program's writes there no longer fail and its children find it open; the cases of
# failed writes (the helper's, the example's) and of the descriptors a tool gets run natively.
export CANNOT_START="$CANNOT_START:HostileStreams.AFailedWriteIsReportedAndIsNoSuccess"
export CANNOT_START="$CANNOT_START:PantryProgram.WritesItsLedgerLineAndReportsAWriteThatFails"
export CANNOT_START="$CANNOT_START:HostileChild.ToolGetsTheStandardDescriptorsOnly"
# Valgrind's own memory does not fit the 64 MiB address space that the long help request is
# answered in; that case runs natively, like the other rows of a tight address-space limit.
export CANNOT_START="$CANNOT_START:HostileArguments.AnswersALongHelpRequestWithinSixtyFourMebibytes"

run_one() {
  local folder=$1 executable=$2 case=$3 logs=$4
  local name
  name=$(basename "$executable").$(printf '%s' "$case" | tr '/' '_')
  # The probe that lists the descriptors a child starts with runs natively: under valgrind it
  # would count valgrind's own log file among them. So does the program that switches to another
  # user, which could not write its log here.
  # Exit status 99 marks a process in which memcheck found an error or a definite leak.
  if (cd "$folder" && valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
        --errors-for-leak-kinds=definite --trace-children=yes \
        --trace-children-skip='/bin/*,/usr/*,/sbin/*,*.sh,*/launchctl,*/open_descriptors,*/as_user' \
        --log-file="$logs/$name.%p.log" "$executable" --gtest_brief=1 --gtest_filter="$case-$CANNOT_START" \
        >"$logs/$name.out" 2>&1); then
    echo "passed: $name"
  else
    echo "FAILED: $name (see $logs/$name.*)"
    tail -n 30 "$logs/$name.out"
    return 1
  fi
}
export -f run_one

status=0
xargs -P "${VALGRIND_JOBS:-2}" -L 1 bash -c 'run_one "$0" "$1" "$2" '"'$logs'" <"$logs/cases" || status=1
# A child process's findings show only in its own log, whatever its parent made of its status.
if grep -lE 'ERROR SUMMARY: [1-9]|definitely lost: [1-9]' "$logs"/*.log 2>/dev/null; then
  echo "valgrind: errors or definite leaks in the logs listed above" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "valgrind found no memory error and no definite leak"
exit "$status"
