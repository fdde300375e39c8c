#!/usr/bin/env bash
# The cluster script keeps what a server commits unless the caller asks for a
# throw-away cluster: a commit survives the server being stopped at once
# (as a crash or a power cut would), and --volatile is the only way to turn
# durability off.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cluster=$here/../../db/cluster.sh
dir=$(mktemp -d /tmp/zorva-cluster-test.XXXXXX)
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as_owner() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
cleanup() { "$cluster" stop "$dir" >/dev/null 2>&1 || true; rm -rf "$dir"; }
trap cleanup EXIT
q() { PGHOST=$dir PGUSER=postgres "$pgbin/psql" -X -q -At -d postgres -c "$1"; }
settings() { q "SELECT current_setting('fsync') || current_setting('full_page_writes') || current_setting('synchronous_commit')"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cluster" start "$dir"
[ "$(settings)" = ononon ] || fail "default start is not durable: $(settings)"
q "CREATE TABLE marcador (n int)"
for n in 1 2 3 4 5 6 7 8 9; do q "INSERT INTO marcador VALUES ($n)"; done
as_owner "$pgbin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
"$cluster" start "$dir"
[ "$(q 'SELECT count(*) FROM marcador')" = 9 ] || fail "commits lost after an immediate stop"

# A server already running without durability is restarted durable, and the
# other way round only when asked.
"$cluster" start "$dir" --volatile
[ "$(settings)" = offoffon ] || fail "--volatile start: $(settings)"
"$cluster" start "$dir"
[ "$(settings)" = ononon ] || fail "a volatile server left running: $(settings)"
echo ok
