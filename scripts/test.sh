#!/usr/bin/env bash
# Sets up the machine, builds everything into build-test/, and runs the whole
# test suite headless (the formatting check included).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Warnings in our own code fail the test build.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON >/dev/null
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
cd build-test
ctest --output-on-failure -j "$(nproc)" --timeout 300
