#!/usr/bin/env bash
# Sets up the machine, builds the program alone into build/, and starts it.
# The tests build in their own folder (scripts/test.sh), so switching between
# the two never rebuilds the other's tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=OFF >/dev/null
# The program's target brings the delivered db.mdb and the tips file with it.
cmake --build build --target velmora-inventory
exec ./build/bin/velmora-inventory "$@"
