#!/usr/bin/env bash
# start <folder>: a throw-away MariaDB server on a free loopback port, user root without a password
#   from loopback; prints the port. stop <folder>: stops it.
set -euo pipefail
# The machine-wide lock of the PostgreSQL script: no other server takes a port while it is free.
. "$(dirname "$0")/port-lock.sh"
case "$1" in
start)
  dir=$2
  mkdir -p "$dir"
  user=$(id -un)
  mariadb-install-db --no-defaults --user="$user" --datadir="$dir/data" --auth-root-authentication-method=normal \
    --skip-test-db >"$dir/install.log" 2>&1
  port_lock
  for port in $(seq 53306 53406); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    mariadbd --no-defaults --user="$user" --datadir="$dir/data" --socket="$dir/mariadb.sock" \
      --pid-file="$dir/mariadb.pid" --port="$port" --bind-address=127.0.0.1 --skip-name-resolve \
      --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=0 \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci --max-connections=300 \
      --log-error="$dir/server.log" 9>&- >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
      if [ -S "$dir/mariadb.sock" ] && mariadb --no-defaults --socket="$dir/mariadb.sock" -uroot -e 'select 1' >/dev/null 2>&1; then
        # Loopback connections come by address, not by the name localhost.
        mariadb --no-defaults --socket="$dir/mariadb.sock" -uroot -e \
          "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1'; GRANT ALL ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;"
        echo "$port"
        exit 0
      fi
      grep -q 'Do you already have another server running' "$dir/server.log" 2>/dev/null && break
      sleep 0.1
    done
    [ -f "$dir/mariadb.pid" ] && kill "$(cat "$dir/mariadb.pid")" 2>/dev/null || true
    sleep 0.2
  done
  echo "no MariaDB server could be started; see $dir/server.log" >&2
  exit 1
  ;;
stop)
  dir=$2
  if [ -f "$dir/mariadb.pid" ]; then
    pid=$(cat "$dir/mariadb.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  ;;
esac
