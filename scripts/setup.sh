#!/usr/bin/env bash
# Installs, from Debian's archive, every package the project builds, runs and
# tests with. Does nothing when they are all installed already.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-odbc
  qt6-charts-dev qt6-webengine-dev libgl-dev qt6-translations-l10n
  libjpeg62-turbo-dev libturbojpeg0-dev libzip-dev libsqlite3-dev sqlite3
  unixodbc-dev tdsodbc freetds-bin
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-nanum fonts-nanum-extra espeak-ng zip
  openbox x11-utils xdotool
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
