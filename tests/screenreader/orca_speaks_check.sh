#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A learner with the Orca screen reader types a correct line; Orca must say
# the check's result while the focus stays in the typing pane.
#
# Runs the program under Xvfb and openbox in a private D-Bus session with
# its own accessibility bus, Orca with fresh settings and speech-dispatcher's
# dummy output, and reads what Orca spoke from Orca's debug log.
# Usage: orca_speaks_check.sh PROGRAM. Exit 77 (skipped) when a tool is missing.
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)

for tool in orca Xvfb openbox dbus-run-session speech-dispatcher; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# The system's Python, which the distribution's pyatspi (and Orca) belong to.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2> /dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A book of its own, in the user's book folder, so that it is listed first.
books=$work/data/frasorio/libri
mkdir -p "$books"
printf '%s\r\n' "Prova" "3" "[1]" "Un titolo" "IL LIBRO DI PROVA" "----------" \
  "[2]" "Titolo (1)" "----------" "[3]" "uno due" "----------" > "$books/Aaa_prova.txt"
printf '%s\r\n' "x" "x" "[1]" "titolo Un" "PROVA DI LIBRO IL" "----------" \
  "[2]" "(1) Titolo" "----------" "[3]" "due uno" "----------" > "$books/Aaa_prova.tx2"

# speech-dispatcher with the dummy module only: Orca speaks to it, nothing sounds.
mkdir -p "$work/config/speech-dispatcher" "$work/orca" "$work/runtime"
chmod 700 "$work/runtime"
cat > "$work/config/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
export XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8

status=0
dbus-run-session -- bash -c '
  set -u
  work=$1 program=$2 here=$3 python=$4
  openbox > "$work/openbox.log" 2>&1 &
  orca --replace -u "$work/orca" --debug-file "$work/orca-debug.out" > "$work/orca.log" 2>&1 &
  orca_pid=$!
  sleep 5
  "$program" > "$work/frasorio.log" 2>&1 &
  program_pid=$!
  "$python" "$here/drive_window.py" "Un titolo"
  driven=$?
  kill $program_pid $orca_pid 2> /dev/null
  wait $program_pid $orca_pid 2> /dev/null
  exit $driven
' bash "$work" "$program" "$here" "$python" || status=$?

[ -n "${ORCA_DEBUG_COPY:-}" ] && cp "$work/orca-debug.out" "$ORCA_DEBUG_COPY"
spoken=$(grep -a "SPEECH OUTPUT" "$work/orca-debug.out" 2> /dev/null || true)
if [ "$status" -ne 0 ] || ! grep -q "Righe corrette: 1 su 2" <<< "$spoken"; then
  echo "FAIL: Orca did not say \"Righe corrette: 1 su 2\" (driver exit $status). Orca spoke:"
  printf '%s\n' "$spoken" | tail -n 40
  for log in orca.log frasorio.log; do echo "--- $log"; tail -n 20 "$work/$log"; done
  exit 1
fi
echo "Orca spoke:"
printf '%s\n' "$spoken"
