#!/usr/bin/env bash
# A private Firebird 3 server on 127.0.0.1 for the tests that go through TCP.
#
#   scripts/firebird-test-server.sh start   start it (stopping an earlier one first)
#   scripts/firebird-test-server.sh stop    stop it and remove its files
#   scripts/firebird-test-server.sh env     print the environment file's path
#
# The server runs as the `firebird` user with its own configuration, security database, lock
# folder and data folder under $TAMARACK_FB_STATE (default /tmp/tamarack-fbserver); the system's
# Firebird configuration and service are left alone. SYSDBA gets a fresh random password at every
# start. `start` writes $TAMARACK_FB_STATE/env, which the test run sources:
#   TAMARACK_TEST_SERVER=127.0.0.1
#   TAMARACK_TEST_SERVER_USER=SYSDBA
#   TAMARACK_TEST_SERVER_PASSWORD=<password>
#   TAMARACK_TEST_SERVER_DIR=<folder the server can write, for the tests' database files>
set -euo pipefail

STATE=${TAMARACK_FB_STATE:-/tmp/tamarack-fbserver}
PORT=${TAMARACK_FB_PORT:-3050}
FB_ROOT=$(find /usr/lib -maxdepth 3 -type d -path "*/firebird/3.0" -print -quit 2>/dev/null || true)
SERVER_BIN=/usr/sbin/firebird
SECURITY_SQL=/usr/share/firebird/3.0/security.sql
FB_USER=firebird
ENV_FILE=$STATE/env
PID_FILE=$STATE/server.pid

die() { echo "firebird-test-server: $*" >&2; exit 1; }
say() { echo "firebird-test-server: $*"; }

if [ "${1:-}" = env ]; then
    echo "$ENV_FILE"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    # Starting a process as another user needs root.
    exec sudo --preserve-env=TAMARACK_FB_STATE,TAMARACK_FB_PORT bash "$0" "$@"
fi

# True while something listens on 127.0.0.1:$PORT or any address:$PORT (IPv4 or IPv6).
port_listening() {
    local hex
    hex=$(printf '%04X' "$PORT")
    awk -v port=":$hex" 'NR > 1 && $4 == "0A" && substr($2, length($2) - 4) == port { found = 1 } END { exit !found }' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

as_firebird() {
    runuser -u "$FB_USER" -- env FIREBIRD="$STATE/root" FIREBIRD_LOCK="$STATE/lock" FIREBIRD_TMP="$STATE/tmp" "$@"
}

write_config() {
    local root=$STATE/root
    mkdir -p "$root"
    # Everything but the configuration comes from the installed engine. The character-set module
    # is copied: loaded through a symbolic link, the engine does not recognise it and reports
    # SJIS_0208 as not installed.
    ln -sfn "$FB_ROOT/firebird.msg" "$root/firebird.msg"
    ln -sfn "$FB_ROOT/plugins.conf" "$root/plugins.conf"
    ln -sfn "$FB_ROOT/plugins" "$root/plugins"
    ln -sfn "$FB_ROOT/UDF" "$root/UDF"
    mkdir -p "$root/intl"
    cp -L "$FB_ROOT/intl/libfbintl.so" "$FB_ROOT/intl/fbintl.conf" "$root/intl/"
    cat > "$root/firebird.conf" <<CONF
ServerMode = Super
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $PORT
SecurityDatabase = $STATE/security3.fdb
DatabaseAccess = Full
UdfAccess = None
CONF
    cat > "$root/databases.conf" <<CONF
security.db = $STATE/security3.fdb
CONF
}

# Stops the server this script started (found by its pid file); fails when it is still running.
stop_server() {
    if [ ! -f "$PID_FILE" ]; then
        return 0
    fi
    start-stop-daemon --stop --quiet --pidfile "$PID_FILE" --exec "$SERVER_BIN" \
        --retry TERM/15/KILL/5 --remove-pidfile || true
    if [ -f "$PID_FILE" ] && start-stop-daemon --status --pidfile "$PID_FILE" --exec "$SERVER_BIN"; then
        return 1
    fi
    rm -f "$PID_FILE"
    # The listening socket goes with the process, but give the kernel a moment.
    for _ in $(seq 1 50); do
        port_listening || break
        sleep 0.2
    done
}

start() {
    [ -n "$FB_ROOT" ] || die "the Firebird 3 engine is not installed: run scripts/setup-debian.sh"
    [ -x "$SERVER_BIN" ] || die "$SERVER_BIN is missing: run scripts/setup-debian.sh"
    [ -r "$SECURITY_SQL" ] || die "$SECURITY_SQL is missing: run scripts/setup-debian.sh"
    id "$FB_USER" >/dev/null 2>&1 || die "user $FB_USER does not exist: run scripts/setup-debian.sh"

    if [ -d "$STATE" ]; then
        stop_server || die "the earlier server did not stop"
        rm -rf "$STATE"
    fi
    if port_listening; then
        die "port $PORT is already in use (a system Firebird service?); stop it first"
    fi

    install -d -m 0755 "$STATE"
    install -d -o "$FB_USER" -g "$FB_USER" -m 0770 "$STATE/lock" "$STATE/tmp"
    install -d -o "$FB_USER" -g "$FB_USER" -m 0777 "$STATE/db"
    write_config
    chown "$FB_USER:$FB_USER" "$STATE"

    # A fresh security database, then the SYSDBA password, both through the embedded engine
    # while no server runs.
    local password
    password=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
    [ ${#password} -eq 32 ] || die "could not draw a password"
    echo "create database '$STATE/security3.fdb';" | as_firebird isql-fb -q >/dev/null
    as_firebird isql-fb -q -user SYSDBA -i "$SECURITY_SQL" "$STATE/security3.fdb" >/dev/null
    echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" \
        | as_firebird isql-fb -q -user SYSDBA "$STATE/security3.fdb" >/dev/null

    start-stop-daemon --start --quiet --background --make-pidfile --pidfile "$PID_FILE" \
        --chuid "$FB_USER" --output "$STATE/server.log" \
        --exec /usr/bin/env -- FIREBIRD="$STATE/root" FIREBIRD_LOCK="$STATE/lock" FIREBIRD_TMP="$STATE/tmp" \
        "$SERVER_BIN"

    for _ in $(seq 1 75); do
        port_listening && break
        sleep 0.2
    done
    if ! port_listening; then
        cat "$STATE/server.log" >&2 || true
        stop_server || true
        die "the server did not start listening on 127.0.0.1:$PORT"
    fi

    # The test run reads these; the password is a throwaway for this run only.
    local owner=${SUDO_UID:-0}
    (
        umask 077
        cat > "$ENV_FILE" <<ENV
export TAMARACK_TEST_SERVER=127.0.0.1
export TAMARACK_TEST_SERVER_USER=SYSDBA
export TAMARACK_TEST_SERVER_PASSWORD=$password
export TAMARACK_TEST_SERVER_DIR=$STATE/db
ENV
    )
    chown "$owner" "$ENV_FILE"
    say "listening on 127.0.0.1:$PORT; environment in $ENV_FILE"
}

stop() {
    if [ -d "$STATE" ]; then
        stop_server || die "the server did not stop"
    fi
    rm -rf "$STATE"
    say "stopped"
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
