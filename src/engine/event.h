#pragma once
// Engine events: what the back ends make of window messages and what the main loop adds (the update tick),
// queued first in, first out on the main thread and drained by the game on every tick.

#include <cstddef>
#include <cstdint>
#include <deque>

// Event kinds.
enum VXEventType : int32_t {
    VXEVENT_TICK = 1,       // param: elapsed time in tenths of a millisecond
    VXEVENT_MOUSE_MOVE = 2, // param: x in the low, y in the high 16 bits (read with VXMousePosition)
    VXEVENT_LEFT_DOWN = 3,
    VXEVENT_LEFT_UP = 4,
    VXEVENT_RIGHT_DOWN = 5,
    VXEVENT_RIGHT_UP = 6,
    VXEVENT_MIDDLE_DOWN = 7, // queued, ignored by the game
    VXEVENT_MIDDLE_UP = 8,   // queued, ignored by the game
    VXEVENT_KEY_DOWN = 9,    // param: engine key code or the typed character
    VXEVENT_KEY_UP = 10,     // param: engine key code
    VXEVENT_DEACTIVATED = 11,
    VXEVENT_ACTIVATED = 12,
};

// Engine key codes for the special keys; printable characters are their own sign-extended 8-bit values.
enum VXKeyCode : int32_t {
    VXKEY_UP = 256,
    VXKEY_DOWN = 257,
    VXKEY_RIGHT = 258,
    VXKEY_LEFT = 259,
    VXKEY_CTRL = 260,
    VXKEY_SHIFT = 261,
    VXKEY_F1 = 268,
    VXKEY_F2 = 269,
    VXKEY_F3 = 270,
    VXKEY_F4 = 271,
    VXKEY_F5 = 272,
    VXKEY_F6 = 273,
    VXKEY_F7 = 274,
    VXKEY_F8 = 275,
    VXKEY_F9 = 276,
    VXKEY_F10 = 277,
    VXKEY_F11 = 278,
    VXKEY_F12 = 279,
};

struct VXEvent {
    int32_t type = 0;
    int32_t param = 0;
    bool operator==(const VXEvent&) const = default;
};

class VXEventQueue {
public:
    void Push(const VXEvent& event) { events.push_back(event); }
    // Removes and returns the oldest event; an empty queue answers {0, 0}.
    VXEvent Pop();
    // The oldest event without removing it; {0, 0} when empty.
    VXEvent Front() const { return events.empty() ? VXEvent{} : events.front(); }
    size_t Size() const { return events.size(); }
    bool Empty() const { return events.empty(); }
    void Clear() { events.clear(); }

private:
    std::deque<VXEvent> events;
};
