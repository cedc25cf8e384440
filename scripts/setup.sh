#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages) when missing.
# scripts/run.sh and scripts/test.sh call it before they build.
set -euo pipefail

packages=(qt6-base-dev qt6-charts-dev libsqlite3-dev libicu-dev sqlite3 libgtest-dev ninja-build cmake g++
          fonts-liberation2 libgl-dev libqt6opengl6-dev
          clang libclang-rt-dev clang-format git poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
