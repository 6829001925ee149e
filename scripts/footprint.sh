#!/usr/bin/env bash
# The game's footprint on a virtual display of its own: the time from start to the first picture, the CPU
# of the idle menu and of an untouched Puzzle board, and the private memory in play, each with its goal.
#
# usage: scripts/footprint.sh [path/to/tessarine] [seconds]
#   default binary: build/dev/tessarine; default stretch: 10 s per CPU measurement.
#   DISPLAY_NUMBER picks the display (95). MENU_WAIT (s, default 8): how long after the first picture the
#   menu is surely up; BOARD_WAIT (s, default 8): how long after Start Game the board is formed.
#   SHOTS=DIR keeps pictures of the menu and the board there, to see that they were measured.
#   DETAIL=0, 1 or 2 starts at that detail level (low, medium, high); unset: the game's default, high.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$root/build/dev/tessarine}"
seconds="${2:-10}"
display=":${DISPLAY_NUMBER:-95}"
menu_wait="${MENU_WAIT:-8}"
board_wait="${BOARD_WAIT:-8}"
shots="${SHOTS:-}"

[ -x "$binary" ] || { echo "footprint: $binary is not built" >&2; exit 2; }
[ -z "$shots" ] || mkdir -p "$shots"

home="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
fail() {
    echo "footprint: $*" >&2
    exit 1
}

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 40); do
    DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.25
done
# A display left over from an earlier run answers too, but then this Xvfb has given up.
kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb cannot start on $display"

settings="$home/.config/Harrowfen/Tessarine/settings.ini"
log="$home/.local/share/Harrowfen/Tessarine/log.txt"
if [ -n "${DETAIL:-}" ]; then
    mkdir -p "$(dirname "$settings")"
    printf '; VX settings file 1\n\n[HKEY_CURRENT_USER\\\\Software\\\\Harrowfen\\\\Tessarine]\n"Detail"=dword:%08x\n\n; end\n' \
        "$DETAIL" >"$settings"
fi
started_ms=$(($(date +%s%N) / 1000000))
HOME="$home" DISPLAY="$display" "$binary" --windowed >/dev/null 2>&1 &
game_pid=$!

# The screen logs when its first picture was shown: after its own process start (what a player waits
# through) and on the wall clock, which also counts the time this script took to start it.
first_ms=""
own_ms=""
for _ in $(seq 1 200); do
    first_ms=$(sed -n 's/^First picture on screen at \([0-9]*\) ms.*/\1/p' "$log" 2>/dev/null | head -n 1) || true
    own_ms=$(sed -n 's/^First picture on screen.*, \([0-9-]*\) ms after the process started.*/\1/p' "$log" \
        2>/dev/null | head -n 1) || true
    [ -n "$first_ms" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its first picture"
    sleep 0.1
done
[ -n "$first_ms" ] || fail "the game logged no first picture"
window=$(DISPLAY="$display" xdotool search --pid "$game_pid" 2>/dev/null | head -n 1) || true
[ -n "$window" ] || fail "the game opened no window"

# The pointer leaves the window, so no tooltip or hover plays during a stretch.
pointer_off() { DISPLAY="$display" xdotool mousemove 0 0 >/dev/null 2>&1 || true; }
click_at() { DISPLAY="$display" xdotool mousemove --window "$window" "$1" "$2" click 1 >/dev/null 2>&1; }
shot() { [ -z "$shots" ] || DISPLAY="$display" import -window root "$shots/$1.png"; }
# Fields 14 and 15 of /proc/PID/stat (after the name in parentheses): user and system time in clock ticks.
cpu_ticks() { sed 's/.*) //' "/proc/$game_pid/stat" | awk '{ print $12 + $13 }'; }
hz=$(getconf CLK_TCK)
cpu_percent() {
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the measurement"
    local before after
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

pointer_off
sleep "$menu_wait"
menu_cpu=$(cpu_percent)
shot menu

# Puzzle, then Start Game, in window pixels (the window is the 640 x 480 screen at its own size).
click_at 150 162
sleep 1
click_at 236 324
sleep "$board_wait"
# The first level greets with a hint box; its OK leaves the board to itself.
click_at 343 316
pointer_off
sleep 2
board_cpu=$(cpu_percent)
shot board
private_kb=$(awk '/^Private_(Clean|Dirty):/ { kb += $2 } END { print kb }' "/proc/$game_pid/smaps_rollup")
rss_kb=$(awk '/^Rss:/ { print $2 }' "/proc/$game_pid/smaps_rollup")

awk -v o="$own_ms" -v f=$((first_ms - started_ms)) -v m="$menu_cpu" -v b="$board_cpu" -v p="$private_kb" -v r="$rss_kb" \
    -v s="$seconds" 'BEGIN {
        printf "first frame:            %5d ms after the process started (%d ms after this script started it) (goal: under 300 ms)\n", o, f
        printf "idle menu CPU:          %5.1f %% of a core over %d s (goal: under 3 %%)\n", m, s
        printf "untouched board CPU:    %5.1f %% of a core over %d s (goal: what its animations need)\n", b, s
        printf "private memory in play: %5.1f MB (resident %.1f MB) (goal: under 32 MB)\n", p / 1024, r / 1024
    }'
