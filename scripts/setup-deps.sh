#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, and generates the one locale with
# a decimal comma that the tests use to check that numbers ignore the user's locale. Idempotent: when
# everything is present it only runs one dpkg query and one locale listing and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  qt6-webengine-dev   # the web pages of the information windows (controls/WebBrowser.h)
  qt6-multimedia-dev  # the alarm sounds: the user's own WAV files (app/SoundPlayer.h)
  qt6-translations-l10n  # Qt's own dialogs in Chinese (platform/gui/QtTranslations.h)
  zlib1g-dev libtinyxml-dev libjsoncpp-dev libasio-dev
  libxlsxwriter-dev   # the .xlsx workbooks of ioview/excel/
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  libicu-dev
  libsodium-dev
  libfontconfig-dev
  clang libclang-rt-dev   # the fuzz targets: clang++ with its libFuzzer runtime
  locales
  # The data recorder: unixODBC with the PostgreSQL driver ("PostgreSQL Unicode"), and the server and client
  # library the recorder tests and benchmarks start their throw-away clusters with.
  unixodbc-dev odbc-postgresql postgresql libpq-dev
)

missing=()
SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO="sudo"
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal separator is a comma (StringTest.FormatIgnoresUserLocale).
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "Generating the locale de_DE.UTF-8"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
