#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
# Warnings in our own code fail the test build.
bash scripts/setup.sh -DVELMORA_WERROR=ON
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300
