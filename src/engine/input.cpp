/*
 * Turns back-end input into engine events: keys become engine key codes, and characters, mouse
 * moves, buttons and activation each build a VXEvent whose parameter carries the data. Mouse
 * positions are packed into one 32-bit parameter and unpacked by VXMousePosition, so those two
 * must change together.
 */
#include "engine/input.h"

int32_t VXEngineKeyCode(VXInputKey key) {
    switch (key) {
    case VXInputKey::Up:
        return VXKEY_UP;
    case VXInputKey::Down:
        return VXKEY_DOWN;
    case VXInputKey::Right:
        return VXKEY_RIGHT;
    case VXInputKey::Left:
        return VXKEY_LEFT;
    case VXInputKey::Ctrl:
        return VXKEY_CTRL;
    case VXInputKey::Shift:
        return VXKEY_SHIFT;
    case VXInputKey::F1:
        return VXKEY_F1;
    case VXInputKey::F2:
        return VXKEY_F2;
    case VXInputKey::F3:
        return VXKEY_F3;
    case VXInputKey::F4:
        return VXKEY_F4;
    case VXInputKey::F5:
        return VXKEY_F5;
    case VXInputKey::F6:
        return VXKEY_F6;
    case VXInputKey::F7:
        return VXKEY_F7;
    case VXInputKey::F8:
        return VXKEY_F8;
    case VXInputKey::F9:
        return VXKEY_F9;
    case VXInputKey::F10:
        return VXKEY_F10;
    case VXInputKey::F11:
        return VXKEY_F11;
    case VXInputKey::F12:
        return VXKEY_F12;
    case VXInputKey::Other:
        break;
    }
    // Other, and any value outside the enum, falls out of the switch to 0, which VXKeyEvent treats
    // as no key.
    return 0;
}

std::optional<VXEvent> VXKeyEvent(VXInputKey key, bool down) {
    const int32_t code = VXEngineKeyCode(key);
    if (code == 0) return std::nullopt;
    return VXEvent{down ? VXEVENT_KEY_DOWN : VXEVENT_KEY_UP, code};
}

VXEvent VXCharacterEvent(uint32_t code) {
    // Only the low byte survives, sign-extended: code 0x41 gives 65, 0xE9 gives -23, and 0x141
    // also gives 65.
    return VXEvent{VXEVENT_KEY_DOWN, static_cast<int32_t>(static_cast<int8_t>(code & 0xFFu))};
}

VXEvent VXMouseMoveEvent(int32_t x, int32_t y) {
    // Each coordinate keeps only its low 16 bits: x = -1 and y = 2 pack to 0x0002FFFF.
    const uint32_t packed =
        (static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16);
    return VXEvent{VXEVENT_MOUSE_MOVE, static_cast<int32_t>(packed)};
}

VXPoint VXMousePosition(int32_t param) {
    const uint32_t bits = static_cast<uint32_t>(param);
    // The int16_t casts sign-extend each half, so 0x0002FFFF reads back as (-1, 2); coordinates
    // outside -32768..32767 do not round-trip.
    return VXPoint{static_cast<int16_t>(bits & 0xFFFFu), static_cast<int16_t>(bits >> 16)};
}

VXEvent VXMouseButtonEvent(VXMouseButton button, bool down) {
    switch (button) {
    case VXMouseButton::Left:
        return VXEvent{down ? VXEVENT_LEFT_DOWN : VXEVENT_LEFT_UP, 0};
    case VXMouseButton::Right:
        return VXEvent{down ? VXEVENT_RIGHT_DOWN : VXEVENT_RIGHT_UP, 0};
    case VXMouseButton::Middle:
        break;
    }
    // Middle, and any value outside the enum, lands here.
    return VXEvent{down ? VXEVENT_MIDDLE_DOWN : VXEVENT_MIDDLE_UP, 0};
}

VXEvent VXActivationEvent(bool active) {
    return VXEvent{active ? VXEVENT_ACTIVATED : VXEVENT_DEACTIVATED, 0};
}
