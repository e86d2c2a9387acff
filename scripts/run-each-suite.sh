#!/bin/bash
# Runs every test suite of every test program alone (one process per suite), so that a suite that relies on an
# earlier one (an application, a file, a singleton it made) fails here. Prints each failing suite with its exit
# status and ends non-zero when there is one.
#   scripts/run-each-suite.sh [build folder] [parallel processes]
# The build folder defaults to ./build, the processes to 4. A suite gets 1800 s (the command walk alone takes minutes).
set -u
build=${1:-build}
jobs=${2:-4}
bin="$(cd "$build" && pwd)/bin"
[ -d "$bin" ] || { echo "no $bin" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen TZ=Asia/Shanghai LC_ALL=C.UTF-8
logs=$(mktemp -d "${TMPDIR:-/tmp}/each-suite.XXXXXX")

list=$logs/suites
for program in "$bin"/*_tests; do
  [ -x "$program" ] || continue
  # A suite line ends with '.'; parameterised suites carry their prefix ("Views/Suite.").
  "$program" --gtest_list_tests 2>/dev/null | grep -E '^[^ ].*\.$' | sed 's/\.$//' |
    while read -r suite; do printf '%s\t%s\n' "$program" "$suite"; done
done >"$list"

run_one() {
  program=$1 suite=$2 logs=$3
  log="$logs/$(basename "$program").${suite//\//_}.log"
  (cd "$(dirname "$program")/.." && timeout 1800 "$program" --gtest_filter="$suite.*" >"$log" 2>&1)
  status=$?
  if [ $status -ne 0 ]; then echo "FAIL $(basename "$program") $suite (status $status, log $log)"; else rm -f "$log"; fi
}
export -f run_one

echo "$(wc -l <"$list") suites; logs of failures under $logs"
failures=$(tr '\t' '\n' <"$list" | xargs -d '\n' -n 2 -P "$jobs" bash -c 'run_one "$0" "$1" '"$logs")
if [ -n "$failures" ]; then
  echo "$failures"
  exit 1
fi
echo "every suite passed alone"
