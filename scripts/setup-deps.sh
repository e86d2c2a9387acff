#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need. Idempotent: when everything is
# present it only runs one dpkg query and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  zlib1g-dev libtinyxml-dev libjsoncpp-dev libasio-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  libicu-dev
  libsodium-dev
  libfontconfig-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
