#!/usr/bin/env bash
# The program keeps running when standard error is a pipe whose reader has gone, or is
# closed, and its console trace still reaches standard output in full.
# Usage: broken_stderr_test.sh <quorvane> <make_installation>
set -u
program=$1 make_installation=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_installation" --out "$work/prefix" --models 2 --teams 2 --cars 2 --locations 3 >/dev/null || exit 1
export WINEPREFIX="$work/prefix" QT_QPA_PLATFORM=offscreen HOME="$work"

# Starts the program with standard output to $1 and standard error as $2 says (a file,
# "dead" for a pipe with no reader, "closed"), lets it run for two seconds and stops it.
# Fails when it ended by itself.
run() {
  python3 - "$program" "$1" "$2" <<'PY'
import os, signal, subprocess, sys, time
program, out, err = sys.argv[1:]
if err == "dead":
    r, w = os.pipe()
    os.close(r)
    stderr = w
elif err == "closed":
    stderr = None
else:
    stderr = open(err, "wb")
def close_stderr():
    if err == "closed":
        os.close(2)
p = subprocess.Popen([program], stdout=open(out, "wb"), stderr=stderr if stderr is not None else subprocess.DEVNULL,
                     preexec_fn=close_stderr if err == "closed" else None)
time.sleep(2)
if p.poll() is not None:
    print(f"standard error {err}: the program ended with status {p.returncode}")
    sys.exit(1)
p.send_signal(signal.SIGTERM)
p.wait()
PY
}

status=0
run "$work/reference.txt" "$work/stderr.txt" || status=1
for how in dead closed; do
  run "$work/$how.txt" "$how" || status=1
  cmp -s "$work/reference.txt" "$work/$how.txt" || { echo "standard error $how: the console trace differs"; status=1; }
done
[ -s "$work/reference.txt" ] || { echo "no console trace"; status=1; }
exit $status
