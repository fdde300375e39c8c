#!/usr/bin/env bash
# Test-run database: start the private cluster once and build the template
# database from which every test binary copies its own database.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case ${1:?start|stop} in
start)
  # Thrown away after the run: durability is traded for speed here only.
  "$here/../../db/cluster.sh" start "$2" --volatile
  "$here/../../db/cluster.sh" template "$2" zorva_template
  ;;
stop)
  # Nothing in it outlives the run: the folder goes with the server, so that
  # runs from other checkouts do not pile clusters up under /tmp.
  "$here/../../db/cluster.sh" stop "$2"
  if [ ! -e "$2/data/postmaster.pid" ]; then rm -rf -- "$2"; fi
  ;;
esac
