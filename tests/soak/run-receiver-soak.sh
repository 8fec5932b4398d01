#!/usr/bin/env bash
# Builds the receiver soak program (Release) and runs it: SOAK_SECONDS (default 600) of mixed good
# and hostile requests from SOAK_CLIENTS (default 64) loopback clients. Exits non-zero when memory
# grew, descriptors were left open or a stored span went missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${SOAK_BUILD_DIR:-$root/build/release}
"$root/scripts/bootstrap"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$out" --target SkorvelReceiverSoak -j "${SOAK_BUILD_JOBS:-$(nproc)}"
exec "$out/tests/soak/SkorvelReceiverSoak" "${SOAK_SECONDS:-600}" "${SOAK_CLIENTS:-64}"
