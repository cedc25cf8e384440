#!/usr/bin/env bash
# Sets up the machine, builds, and starts Velmora Inventory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh -DVELMORA_WERROR=OFF
exec ./build/bin/velmora-inventory
