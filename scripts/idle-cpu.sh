#!/usr/bin/env bash
# The game's CPU use while it sits in the menu: starts it windowed on a virtual display of its own, waits
# for the menu, and reads the process's user and system time before and after a quiet stretch.
#
# usage: scripts/idle-cpu.sh [path/to/tessarine] [seconds]
#   default binary: build/dev/tessarine; default stretch: 10 s. DISPLAY_NUMBER picks the display (95).
#   MENU_WAIT (seconds, default 20) is how long after the window appears the menu is surely up.
#   SHOT=file.png keeps a picture of the screen at the end, to see that it was the menu.
#   DETAIL=0, 1 or 2 starts at that detail level (low, medium, high); unset: the game's default, high.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$root/build/dev/tessarine}"
seconds="${2:-10}"
display=":${DISPLAY_NUMBER:-95}"
menu_wait="${MENU_WAIT:-20}"

[ -x "$binary" ] || { echo "idle-cpu: $binary is not built" >&2; exit 2; }

home="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 40); do
    DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.25
done
# A display left over from an earlier run answers too, but then this Xvfb has given up.
kill -0 "$xvfb_pid" 2>/dev/null || { echo "idle-cpu: Xvfb cannot start on $display" >&2; exit 1; }

if [ -n "${DETAIL:-}" ]; then
    mkdir -p "$home/.config/Harrowfen/Tessarine"
    printf '; VX settings file 1\n\n[HKEY_CURRENT_USER\\\\Software\\\\Harrowfen\\\\Tessarine]\n"Detail"=dword:%08x\n\n; end\n' \
        "$DETAIL" >"$home/.config/Harrowfen/Tessarine/settings.ini"
fi
HOME="$home" DISPLAY="$display" "$binary" --windowed >/dev/null 2>&1 &
game_pid=$!

window=""
for _ in $(seq 1 60); do
    window=$(DISPLAY="$display" xdotool search --pid "$game_pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "idle-cpu: the game opened no window" >&2; exit 1; }
# The pointer goes off the window, so no tooltip or hover plays during the stretch.
DISPLAY="$display" xdotool mousemove 0 0 >/dev/null 2>&1 || true
sleep "$menu_wait"

# Fields 14 and 15 of /proc/PID/stat (after the name in parentheses): user and system time in clock ticks.
cpu_ticks() { sed 's/.*) //' "/proc/$game_pid/stat" | awk '{ print $12 + $13 }'; }

kill -0 "$game_pid" 2>/dev/null || { echo "idle-cpu: the game ended before the measurement" >&2; exit 1; }
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
[ -n "${SHOT:-}" ] && DISPLAY="$display" import -window root "$SHOT"

hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle CPU in the menu: %.2f s over %d s (%.1f%% of one core)\n", t / hz, s, 100 * t / hz / s }'
