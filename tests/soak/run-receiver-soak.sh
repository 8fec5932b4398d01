#!/usr/bin/env bash
# Builds the receiver soak program (Release) and runs it: SOAK_SECONDS (default 600) of mixed good
# and hostile requests from SOAK_CLIENTS (default 64) loopback clients. Exits non-zero when resident
# memory grew from the first minute under load to the last by more than its bound, descriptors
# were left open or a stored span went missing. SOAK_BUILD_DIR names a release tree to build it in
# (default build/release); a tree already configured is used as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${SOAK_BUILD_DIR:-$root/build/release}
"$root/scripts/bootstrap"
if [[ ! -f "$out/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKORVEL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$out" --target SkorvelReceiverSoak -j "${SOAK_BUILD_JOBS:-$(nproc)}"
exec "$out/tests/soak/SkorvelReceiverSoak" "${SOAK_SECONDS:-600}" "${SOAK_CLIENTS:-64}"
