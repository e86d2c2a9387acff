#!/usr/bin/env bash
# Installs what is missing, builds everything into build/ (or $BUILD_DIR) and runs every test.
# QLNX_SANITIZE=address|thread selects a sanitizer build in build-<kind>/.
# Extra arguments go to ctest (for example: ./test.sh -R platform).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh

san="${QLNX_SANITIZE:-}"
build="${BUILD_DIR:-build${san:+-$san}}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
jobs="${JOBS:-$(nproc)}"

cmake -S . -B "$build" -G Ninja -DQLNX_SANITIZE="$san" >/dev/null
if [[ "${CI:-}" == "true" ]]; then
  # CI keeps the build free of warnings: a build that printed one fails, its warnings listed at the end. The
  # compiler cache replays the warnings of the objects it hands back, so a fresh clone shows every one.
  log="$build/build-output.log"
  cmake --build "$build" -j "$jobs" 2>&1 | tee "$log"
  if grep -q 'warning:' "$log"; then
    echo "test.sh: the build printed $(grep -c 'warning:' "$log") warnings; CI treats them as errors:" >&2
    grep 'warning:' "$log" | sort -u | head -100 >&2
    exit 1
  fi
else
  cmake --build "$build" -j "$jobs"
fi

export QT_QPA_PLATFORM=offscreen TZ=Asia/Shanghai
# The thread build ignores what happens wholly inside Qt's uninstrumented libraries (the file says why).
if [[ "$san" == "thread" ]]; then
  export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-suppressions.txt ${TSAN_OPTIONS:-}"
fi
# The address build ignores only what libraries that are not ours keep to the end (the file says why).
if [[ "$san" == "address" ]]; then
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt ${LSAN_OPTIONS:-}"
  # Undefined behaviour fails the test instead of being printed beside a pass.
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/scripts/ubsan-suppressions.txt ${UBSAN_OPTIONS:-}"
fi
# A filter that matches no test fails instead of passing.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" "$@"
