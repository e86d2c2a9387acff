#!/bin/sh
# Renders the README's pictures into docs/images/ from the running program against marketsim: the shipped pages
# after a login, drawn offscreen. Run it by hand when a view changes; look at each picture before committing it.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "${JOBS:-$(nproc)}" --target app_tests marketsim Passgate OrdrixApi Weftio
mkdir -p docs/images
QLNX_SCREENSHOT_DIR="$PWD/docs/images" QT_QPA_PLATFORM=offscreen TZ=Asia/Shanghai LC_ALL=C.UTF-8 \
  build/bin/app_tests --gtest_also_run_disabled_tests --gtest_filter='DocsScreenshotsLiveTest.*'
ls -l docs/images
