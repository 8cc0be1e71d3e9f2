#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the score server's tests: made in a new
# temporary folder, listening on 127.0.0.1 only at a free port, run by an
# unprivileged user (nobody, when the tests run as root, as in CI), stopped and
# removed by "stop" whatever the tests did. The state file holds the folder and
# the port; the tests read it to connect.
#   scripts/test-postgres.sh start|restart|stop STATE_FILE
set -euo pipefail
action=${1:?start, restart or stop}
state=${2:?the state file}
bin=${GALEWRIGHT_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)}

as_owner() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

case $action in
  start)
    mkdir -p "$(dirname "$state")"
    if [ -s "$state" ]; then "$0" stop "$state"; fi
    dir=$(mktemp -d -t galewright-pg.XXXXXX)
    if [ "$(id -u)" = 0 ]; then chown nobody "$dir"; fi
    if ! as_owner "$bin/initdb" -D "$dir/data" -U galewright --auth=trust -E UTF8 --no-locale \
      >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log"
      rm -rf "$dir"
      exit 1
    fi
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    echo "$dir $port" >"$state"
    # Durability is not what these tests check: a quick cluster is.
    if ! as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c max_connections=200" \
      start >/dev/null; then
      cat "$dir/server.log" || true
      "$0" stop "$state"
      exit 1
    fi
    ;;
  restart)
    read -r dir _ <"$state"
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -t 60 restart >/dev/null
    ;;
  stop)
    [ -s "$state" ] || exit 0
    read -r dir _ <"$state"
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir" "$state"
    ;;
  *)
    echo "unknown action '$action' (expected start, restart or stop)" >&2
    exit 2
    ;;
esac
