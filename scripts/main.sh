#!/usr/bin/env bash
# Builds and runs the stand-in host's main job on the embedded default set-up:
# a private database under var/ with the sample company.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/build.sh"
exec "$top/build/hostapp/zorva-host" "${@:-demo}"
