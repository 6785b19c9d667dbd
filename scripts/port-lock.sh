# Sourced by the throw-away server scripts: port_lock takes a machine-wide lock on descriptor 9, so
# that no other server takes a port while it is free for a moment. A server never holds the lock.
port_lock() {
  local file="${TMPDIR:-/tmp}/tarnvale-postgres.lock"
  [ -e "$file" ] || : >>"$file"
  exec 9<"$file"
  flock 9
}
