#!/usr/bin/env bash
# The peer comparison, run by hand: a whole process of the reader
# (build/bench/pares_le_retorno, which reads the return into the return
# screen with its lookups in a database) against a whole process of each npm
# CNAB parser (@banco-br/nodejs-cnab, its layouts read once; nodenab) reading
# the same CNAB 240 return, in pairs, reader then peer, five pairs for each
# peer; prints each pair and the median of the pairs' ratios (the peer's
# seconds over the reader's). Needs node and npm (Debian's nodejs and npm);
# installs the parsers into a folder of its own under /tmp, never into the
# project, and starts a private PostgreSQL cluster there for the run.
#   bash bench/pares/compara.sh [LINHAS]      (ZORVA_BUILD: the build folder)
set -euo pipefail
aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
raiz=$(cd "$aqui/../.." && pwd)
build=${ZORVA_BUILD:-$raiz/build}
leitor=$build/bench/pares_le_retorno
linhas=${1:-100000}
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "node e npm não estão instalados (apt-get install nodejs npm)" >&2
    exit 1
fi
[ -x "$leitor" ] || { echo "$leitor não existe: construa o alvo pares_le_retorno" >&2; exit 1; }
pasta=${ZORVA_PARES:-/tmp/zorva-pares}
mkdir -p "$pasta"
[ -d "$pasta/node_modules/nodenab" ] || npm install --prefix "$pasta" --no-audit --no-fund nodenab@1.2.1 >/dev/null
[ -d "$pasta/node_modules/@banco-br/nodejs-cnab" ] ||
    npm install --prefix "$pasta" --no-audit --no-fund @banco-br/nodejs-cnab@0.2.0 >/dev/null
cp "$aqui/retorno_nodenab.js" "$aqui/retorno_nodejs_cnab.js" "$pasta/"

cluster=$pasta/pg
"$raiz/db/cluster.sh" start "$cluster" --volatile >/dev/null
trap '"$raiz/db/cluster.sh" stop "$cluster" >/dev/null' EXIT
"$raiz/db/cluster.sh" template "$cluster" zorva_pares >/dev/null
conexao="host=$cluster dbname=zorva_pares user=postgres"
arquivo=$pasta/RETORNO.RET
"$leitor" prepara "$conexao" "$arquivo" "$linhas"

# Seconds of a whole process, its output dropped.
segundos() {
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null
    t1=$(date +%s.%N)
    echo "$t0 $t1" | awk '{ printf "%.3f", $2 - $1 }'
}
# A first reading of each, untimed: the programs' files are in the page cache.
"$leitor" "$conexao" "$arquivo" >/dev/null
echo "$linhas linhas; carga: $(uptime | sed 's/.*load average: //')"
for par in nodejs-cnab nodenab; do
    case $par in
        nodejs-cnab) outro=(node "$pasta/retorno_nodejs_cnab.js" "$pasta" "$arquivo") ;;
        nodenab) outro=(node "$pasta/retorno_nodenab.js" "$arquivo") ;;
    esac
    "${outro[@]}" >/dev/null
    razoes=()
    for i in 1 2 3 4 5; do
        a=$(segundos "$leitor" "$conexao" "$arquivo")
        b=$(segundos "${outro[@]}")
        r=$(echo "$a $b" | awk '{ printf "%.2f", $2 / $1 }')
        razoes+=("$r")
        echo "par $i: leitor $a s, $par $b s, $r×"
    done
    mediana=$(printf '%s\n' "${razoes[@]}" | sort -n | sed -n 3p)
    echo "$par: mediana dos pares ${mediana}× (o leitor ${mediana} vezes mais rápido)"
done
