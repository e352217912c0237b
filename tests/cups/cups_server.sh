#!/bin/bash
# A private CUPS server for the printer port tests, run as root without
# systemd and touching nothing of the machine's own CUPS setup.
#
#   cups_server.sh start DIR [OWNER]
#                               starts cupsd with all its files inside DIR and
#                               a capture queue "kvcapture" (the default
#                               destination) that keeps each job in DIR/capture,
#                               and "kvpassword", which takes jobs only from a
#                               user no test runs as, asking for a password;
#                               prints the socket to put in CUPS_SERVER. When
#                               the process OWNER ends, the server ends too,
#                               even if the tests could not stop it.
#   cups_server.sh stop DIR     stops that server
set -euo pipefail

command=${1:?start or stop}
dir=${2:?folder}
owner=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

stop_server() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/cupsd.pid"
  fi
}

case $command in
  start)
    [ "$(id -u)" -eq 0 ] || { echo "the CUPS tests need root" >&2; exit 2; }
    command -v cupsd >/dev/null || [ -x /usr/sbin/cupsd ] || { echo "cupsd missing" >&2; exit 2; }
    PATH=/usr/sbin:/sbin:$PATH
    mkdir -p "$dir"
    chmod 0755 "$dir"
    for sub in backend filter daemon cgi-bin monitor notifier driver; do
      mkdir -p "$dir/bin/$sub"
      if [ -d "/usr/lib/cups/$sub" ]; then
        for program in "/usr/lib/cups/$sub"/*; do
          [ -e "$program" ] && ln -sf "$program" "$dir/bin/$sub/"
        done
      fi
    done
    # Mode 0700: CUPS runs such a backend as root, so it can write the capture.
    install -m 0700 "$here/capture_backend" "$dir/bin/backend/kvcapture"
    mkdir -p "$dir/root" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/capture"
    cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir/root
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
Printcap $dir/state/printcap
CONF
    # PeerCred off: a job from root over the local socket is not signed in
    # by its peer's credentials, so that "kvpassword" really asks for a
    # password. A cupsd older than Debian's 2.4.2-3+deb12u10 does not know
    # the directive and would not start with it, so it is written only where
    # cupsd takes it; where it is not, root is signed in as root, and the
    # queue's policy, which wants another user, still refuses the job.
    printf 'PeerCred off\n' >"$dir/peercred.conf"
    printf 'Listen %s/probe.sock\n' "$dir" >"$dir/probe.conf"
    if cupsd -t -c "$dir/probe.conf" -s "$dir/peercred.conf" >/dev/null 2>&1; then
      echo "PeerCred off" >>"$dir/cups-files.conf"
    fi
    rm -f "$dir/peercred.conf" "$dir/probe.conf"
    cat > "$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing No
WebInterface No
LogLevel info
DefaultAuthType None
# Small enough that a test can send a job that the server stops taking.
MaxRequestSize 4m
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
<Policy password>
  <Limit Create-Job Print-Job Send-Document>
    AuthType Basic
    Require user kv-nobody
  </Limit>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
    # Run a copy of cupsd: where AppArmor confines /usr/sbin/cupsd by its
    # path, that profile would refuse the capture backend in this folder.
    cp "$(command -v cupsd)" "$dir/cupsd"
    "$dir/cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! > "$dir/cupsd.pid"
    for _ in $(seq 1 200); do
      [ -S "$dir/cups.sock" ] && break
      kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
      sleep 0.02
    done
    if [ ! -S "$dir/cups.sock" ]; then
      echo "cupsd did not start:" >&2
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
      stop_server
      exit 1
    fi
    export CUPS_SERVER="$dir/cups.sock"
    if ! lpadmin -p kvcapture -E -v "kvcapture:$dir/capture" >"$dir/log/lpadmin.out" 2>&1 ||
       ! lpadmin -d kvcapture >>"$dir/log/lpadmin.out" 2>&1 ||
       ! lpadmin -p kvpassword -E -v "kvcapture:$dir/capture" -o printer-op-policy=password \
         >>"$dir/log/lpadmin.out" 2>&1; then
      cat "$dir/log/lpadmin.out" "$dir/log/error_log" >&2 2>/dev/null || true
      stop_server
      exit 1
    fi
    if [ -n "$owner" ]; then
      server=$(cat "$dir/cupsd.pid")
      (
        while kill -0 "$owner" 2>/dev/null && kill -0 "$server" 2>/dev/null; do sleep 0.5; done
        kill "$server" 2>/dev/null || true
      ) </dev/null >/dev/null 2>&1 &
    fi
    echo "$dir/cups.sock"
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
