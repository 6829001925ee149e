#pragma once
// The one translation of platform input into engine events. Back ends map their own key codes onto
// VXInputKey and call these; the event layout lives only here.

#include "engine/event.h"
#include "render/types.h"

#include <cstdint>
#include <optional>

// The keys the engine reports by code. Every other key gives no key event (its character still may).
enum class VXInputKey {
    Other,
    Up,
    Down,
    Right,
    Left,
    Ctrl,
    Shift,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum class VXMouseButton { Left, Right, Middle };

// The engine key code of a key; 0 for VXInputKey::Other.
int32_t VXEngineKeyCode(VXInputKey key);

// Key down (event 9) or key up (event 10); nothing for a key without an engine code.
std::optional<VXEvent> VXKeyEvent(VXInputKey key, bool down);

// A typed character (event 9): the low byte of the code as a signed 8-bit value.
VXEvent VXCharacterEvent(uint32_t code);

// Mouse moved (event 2): x in the low and y in the high 16 bits.
VXEvent VXMouseMoveEvent(int32_t x, int32_t y);

// The position carried by a mouse-moved event, each half read back as a signed 16-bit value.
VXPoint VXMousePosition(int32_t param);

// Button down/up: left 3/4, right 5/6, middle 7/8.
VXEvent VXMouseButtonEvent(VXMouseButton button, bool down);

// Activated (event 12) or deactivated (event 11).
VXEvent VXActivationEvent(bool active);
