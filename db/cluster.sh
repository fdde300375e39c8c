#!/usr/bin/env bash
# Private PostgreSQL cluster for the stand-in host and the tests.
#   cluster.sh start DIR [--volatile]
#                               initdb on first use, start the server (Unix socket in DIR only).
#                               The server keeps what it commits (the remittance run's recovery
#                               relies on it); --volatile, for the clusters the tests and
#                               benchmarks make and throw away, trades that for speed (no
#                               fsync: a machine's crash loses them; a commit is still written
#                               before it is answered, so a server stopped at once keeps it).
#   cluster.sh stop DIR         stop it
#   cluster.sh restart DIR      stop it at once (immediate shutdown) and start it again, for the
#                               tests of a server lost under a session
#   cluster.sh template DIR DB  (re)create database DB with the schema of db/schema
#   cluster.sh sample DIR DB    load the sample company and batches into DB
# initdb refuses to run as root, so as root the server runs as the postgres user.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cmd=${1:?usage: cluster.sh start|stop|template|sample DIR [DB]}
dir=$(mkdir -p "${2:?cluster folder}" && cd "$2" && pwd)
data=$dir/data
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$pgbin/initdb" ] || { echo "PostgreSQL server binaries not found (install postgresql-15)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
psql_run() {
  PGHOST=$dir PGUSER=postgres "$pgbin/psql" -X -q -v ON_ERROR_STOP=1 "$@"
}

case $cmd in
start)
  durability="-c fsync=on -c full_page_writes=on -c synchronous_commit=on"
  want_fsync=on
  case ${3:-} in
    '') ;;
    --volatile) durability="-c fsync=off -c full_page_writes=off -c synchronous_commit=on"; want_fsync=off ;;
    *) echo "unknown option $3" >&2; exit 2 ;;
  esac
  if [ "$(id -u)" = 0 ]; then chown postgres: "$dir"; fi
  if [ ! -f "$data/PG_VERSION" ]; then
    as_owner "$pgbin/initdb" -D "$data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
  fi
  if as_owner "$pgbin/pg_ctl" -D "$data" status >/dev/null 2>&1; then
    # A server left running with the other setting (an older start) is
    # restarted with the one asked for: a durable cluster must not go on
    # losing commits because it happened to be up already.
    have=$(psql_run -d postgres -At -c "SHOW fsync" 2>/dev/null || echo unknown)
    if [ "$have" != "$want_fsync" ]; then
      as_owner "$pgbin/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
    fi
  fi
  if ! as_owner "$pgbin/pg_ctl" -D "$data" status >/dev/null 2>&1; then
    as_owner "$pgbin/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c max_connections=200 $durability" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  fi
  ;;
stop)
  as_owner "$pgbin/pg_ctl" -D "$data" -m fast stop >/dev/null 2>&1 || true
  ;;
restart)
  as_owner "$pgbin/pg_ctl" -D "$data" -l "$dir/server.log" -m immediate -w -t 60 restart >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  ;;
template)
  db=${3:?database name}
  psql_run -d postgres -c "DROP DATABASE IF EXISTS \"$db\" WITH (FORCE)" -c "CREATE DATABASE \"$db\""
  for f in "$here"/schema/*.sql; do psql_run -d "$db" -f "$f"; done
  ;;
sample)
  db=${3:?database name}
  for f in "$here"/sample/*.sql; do [ -f "$f" ] && psql_run -d "$db" -f "$f"; done
  ;;
*) echo "unknown command $cmd" >&2; exit 2 ;;
esac
