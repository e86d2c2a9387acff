#!/usr/bin/env bash
# Installs what is missing, builds, starts the local servers and the terminal against them.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh

build="${BUILD_DIR:-build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)"

data="${QLNX_DATA:-$PWD/run-data}"
mkdir -p "$data"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

if [[ -x "$build/bin/marketsim" ]]; then
  "$build/bin/marketsim" --data "$data/marketsim" &
  pids+=($!)
fi

"$build/bin/qlnx" --data "$data" "$@"
