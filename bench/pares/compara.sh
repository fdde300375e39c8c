#!/usr/bin/env bash
# The peer comparison, run by hand: an npm CNAB parser (nodenab) reading the
# same CNAB 240 return as bench_retorno_cnab240, timed five times. Needs node
# and npm (Debian's nodejs and npm); installs the parser into a folder of its
# own under /tmp, never into the project.
#   bash bench/pares/compara.sh [LINHAS]
set -euo pipefail
aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "node e npm não estão instalados (apt-get install nodejs npm)" >&2
    exit 1
fi
pasta=${ZORVA_PARES:-/tmp/zorva-pares}
mkdir -p "$pasta"
[ -d "$pasta/node_modules/nodenab" ] || npm install --prefix "$pasta" --no-audit --no-fund nodenab@1.2.1 >/dev/null
cp "$aqui/retorno_nodenab.js" "$pasta/"
node "$pasta/retorno_nodenab.js" "${1:-100000}"
