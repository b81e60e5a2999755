#!/usr/bin/env bash
# Each desktop program, started as a user starts it under an X server, must end promptly
# on SIGTERM, SIGHUP and SIGINT and when the X server goes away, leaving the database free
# for the next program (quorvane-cli info runs right after).
set -u
BIN=${QV_BIN_DIR:?}
work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
unset QT_QPA_PLATFORM
db=$work/demo.fdb
"$BIN/quorvane-cli" init-db "$db" --demo >/dev/null || { echo "init-db falhou"; exit 1; }
falhas=0
display=77

iniciar_x() {
  Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  disown "$xpid"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
}

# Waits up to 5 s for a process to end; true when it did.
terminou() {
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

caso() { # program, what ends it
  local prog=$1 fim=$2
  iniciar_x
  DISPLAY=":$display" "$BIN/$prog" >"$work/$prog.log" 2>&1 &
  local pid=$!
  sleep 4 # started, connected, main window shown
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FALHA: $prog não ficou aberto"; cat "$work/$prog.log"; falhas=$((falhas + 1)); kill -9 $xpid; return
  fi
  case $fim in
    X) kill -9 "$xpid" ;;
    TERM+X) kill -s TERM "$pid"; sleep 1; kill -9 "$xpid" ;;
    *) kill -s "$fim" "$pid" ;;
  esac
  if terminou "$pid"; then
    echo "ok: $prog termina com $fim"
  else
    echo "FALHA: $prog ainda vivo 5 s depois de $fim"; falhas=$((falhas + 1)); kill -9 "$pid"
  fi
  wait "$pid" 2>/dev/null
  kill -9 "$xpid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$xpid" 2>/dev/null || break; sleep 0.1; done
  if ! timeout 20 "$BIN/quorvane-cli" --db "$db" info >/dev/null 2>&1; then
    echo "FALHA: quorvane-cli info não roda depois de $prog/$fim"; falhas=$((falhas + 1))
  fi
}

printf '[QuorVane]\nDatabase=%s\n[Geral]\nCotDolar=5.2\n' "$db" >"$work/quorvane.ini"
mkdir -p "$XDG_DATA_HOME/Quorvane"
cp "$work/quorvane.ini" "$XDG_DATA_HOME/Quorvane/quorvane.ini"
for prog in quorvane quorvane-glpk; do
  for fim in TERM HUP INT X TERM+X; do
    caso "$prog" "$fim"
  done
done
exit $((falhas > 0))
