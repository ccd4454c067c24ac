#!/usr/bin/env bash
# Records tests/data/desktop_session.txt (and the saved file it must replay
# to, desktop_session.save) by playing the game in a window with the mouse and
# keys, driven by xdotool under a private X server. Run it again when the
# game's rules change: tests/desktop/record-session.sh BUILD_DIR
#   needs: xvfb, xdotool (apt-get install xvfb xdotool)
set -euo pipefail
build="${1:-build}"
game="$(cd "$build" && pwd)/app/rotorfall"
data="$(cd "$(dirname "$0")/../data" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
Xvfb :87 -screen 0 1280x720x24 >/dev/null 2>&1 & xserver=$!
sleep 1
export DISPLAY=:87
SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$game" --seed 2024 --lang en --save live.store \
  --record desktop_session.txt > live.log 2> live.err & player=$!
sleep 2
win=$(xdotool search --name "Rotorfall" | head -1)
xdotool windowfocus "$win" 2>/dev/null || true
click() { xdotool mousemove --window "$win" "$1" $((640 - $2)) click 1; }  # world points
key() { xdotool key --window "$win" "$1"; }
hold() { xdotool keydown --window "$win" "$1"; sleep "$2"; xdotool keyup --window "$win" "$1"; }
click 982 328; sleep 1          # start: level select
click 110 598; sleep 1          # back: title
click 982 235; sleep 1.2        # resume: battle
key space; sleep 0.2; key space; sleep 0.2; key space; sleep 0.2
hold Up 0.6
key 2; sleep 0.3                # big fire 2
key e; sleep 0.3                # shield
xdotool mousemove --window "$win" 400 340 mousedown 1
for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove --window "$win" $((400 + i * 10)) $((340 - i * 5)); sleep 0.03; done
xdotool mouseup 1
key space; sleep 0.2; key space; sleep 0.2
hold Right 0.4
key 1; sleep 0.2                # locked at level 0: the hint
key 3; sleep 0.2
hold Down 0.5
sleep 9                         # until the helicopter is down
click 982 143; sleep 1.2        # store
click 568 572; sleep 0.8        # the host's product button: a gold grant
key p; sleep 1; key p; sleep 0.5
key Escape; sleep 1             # the store's back button: title
click 982 50; sleep 1           # rank: the host's leaderboard
key Escape; sleep 0.5           # closes it
kill -TERM "$player"; wait "$player"
kill "$xserver"
sed -i "s|--save A_NEW_FILE --script desktop_session.txt|--save A_NEW_FILE --script tests/data/desktop_session.txt|" desktop_session.txt
cp desktop_session.txt "$data/desktop_session.txt"
cp live.store "$data/desktop_session.save"
echo "recorded $(grep -c '^at' "$data/desktop_session.txt") lines into $data/desktop_session.txt"
