/*
 * Turns SDL's event queue into the engine's main-loop message pump. DispatchPending drains SDL
 * events through HandleEvent, which sends window, key, text, mouse and audio-device events to
 * helpers. Those helpers push engine events onto the shared queue or call the screen, game and
 * sound manager directly. Keys arrive twice: presses and releases go through HandleKey, while
 * typed characters come as SDL text events decoded by HandleText. The altEnterDown flag carries an
 * Alt+Enter press over to its release.
 */
#include "platform/sdl/sdl_event_pump.h"

#include "engine/event.h"
#include "engine/game.h"
#include "engine/input.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_sound_manager.h"

#include <SDL.h>

namespace {

// Maps the SDL keys the engine tracks to its key codes; left and right Ctrl or Shift become one
// code, and every other key, Enter included, becomes Other.
VXInputKey TranslateKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP:
        return VXInputKey::Up;
    case SDLK_DOWN:
        return VXInputKey::Down;
    case SDLK_RIGHT:
        return VXInputKey::Right;
    case SDLK_LEFT:
        return VXInputKey::Left;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VXInputKey::Ctrl;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VXInputKey::Shift;
    case SDLK_F1:
        return VXInputKey::F1;
    case SDLK_F2:
        return VXInputKey::F2;
    case SDLK_F3:
        return VXInputKey::F3;
    case SDLK_F4:
        return VXInputKey::F4;
    case SDLK_F5:
        return VXInputKey::F5;
    case SDLK_F6:
        return VXInputKey::F6;
    case SDLK_F7:
        return VXInputKey::F7;
    case SDLK_F8:
        return VXInputKey::F8;
    case SDLK_F9:
        return VXInputKey::F9;
    case SDLK_F10:
        return VXInputKey::F10;
    case SDLK_F11:
        return VXInputKey::F11;
    case SDLK_F12:
        return VXInputKey::F12;
    default:
        return VXInputKey::Other;
    }
}

// Keys that type a control character; SDL reports no text for them.
int32_t ControlCharacter(SDL_Keycode key) {
    // Enter on the main keyboard and on the keypad both give 13; any other key gives 0, which
    // HandleKey takes as no character.
    switch (key) {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

bool IsEnter(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

} // namespace

VXSDLEventPump::VXSDLEventPump(VXGame& game, VXSDLScreen2D& screen, VXEventQueue& queue,
                               VXSDLSoundManager* sound)
    : game(game), screen(screen), queue(queue), sound(sound) {
    // Without text input SDL sends no SDL_TEXTINPUT events, so HandleText would never see typed
    // characters.
    SDL_StartTextInput();
}

bool VXSDLEventPump::IsMessagePending() {
    // With a null event SDL only reports whether one is queued, leaving it for DispatchPending.
    return SDL_PollEvent(nullptr) != 0;
}

bool VXSDLEventPump::DispatchPending(int32_t* exitCode) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // A quit stops at once with exit code 0; events queued behind it stay in SDL's queue
        // unread.
        if (!HandleEvent(event)) {
            if (exitCode != nullptr) *exitCode = 0;
            return false;
        }
    }
    return true;
}

void VXSDLEventPump::WaitForMessage(uint32_t milliseconds) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
}

void VXSDLEventPump::SleepMilliseconds(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}

bool VXSDLEventPump::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
    case SDL_KEYDOWN:
        HandleKey(event, true);
        break;
    case SDL_KEYUP:
        HandleKey(event, false);
        break;
    case SDL_TEXTINPUT:
        HandleText(event.text.text);
        break;
    case SDL_MOUSEMOTION: {
        // SDL reports window points; the screen's current mapping turns them into screen pixels,
        // so after a resize the same point can give another pixel.
        const VXPoint point = screen.WindowToScreen(VXPoint{event.motion.x, event.motion.y});
        queue.Push(VXMouseMoveEvent(point.x, point.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT) {
            queue.Push(VXMouseButtonEvent(VXMouseButton::Left, down));
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            queue.Push(VXMouseButtonEvent(VXMouseButton::Right, down));
        } else if (event.button.button == SDL_BUTTON_MIDDLE) {
            queue.Push(VXMouseButtonEvent(VXMouseButton::Middle, down));
        }
        break;
    }
    case SDL_AUDIODEVICEREMOVED:
        // Capture devices are ignored; the sound manager itself checks whether the id is the
        // device it plays on.
        if (sound != nullptr && event.adevice.iscapture == 0)
            sound->OnAudioDeviceRemoved(event.adevice.which);
        break;
    default:
        break;
    }
    return true;
}

void VXSDLEventPump::HandleWindowEvent(const SDL_Event& event) {
    // A re-created window (full-screen switch) leaves events of the old one behind; they mean nothing now.
    if (event.window.windowID != screen.GetWindowId()) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // Destroying the window makes GetWindowId return 0, so any later event of this window
        // fails the check above.
        game.RequestQuit();
        screen.Destroy();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        queue.Push(VXActivationEvent(true));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        queue.Push(VXActivationEvent(false));
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Clear makes the next Present draw the whole window, not only changed rows.
        screen.Clear();
        break;
    default:
        break;
    }
}

void VXSDLEventPump::HandleKey(const SDL_Event& event, bool down) {
    const SDL_Keycode key = event.key.keysym.sym;
    // Alt+Enter is taken whole as F7: auto-repeats and a second press while held send nothing
    // more, and no Enter key or character 13 is produced.
    if (IsEnter(key) && down && (event.key.keysym.mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0 && !altEnterDown) {
            altEnterDown = true;
            if (auto f7 = VXKeyEvent(VXInputKey::F7, true)) queue.Push(*f7);
        }
        return;
    }
    // The release needs no Alt, so letting go of Alt before Enter still ends the F7 press.
    if (IsEnter(key) && !down && altEnterDown) {
        altEnterDown = false;
        if (auto f7 = VXKeyEvent(VXInputKey::F7, false)) queue.Push(*f7);
        return;
    }
    // Auto-repeat presses pass through as repeated downs, and each repeated Backspace or Enter
    // down types its control character again.
    if (auto keyEvent = VXKeyEvent(TranslateKey(key), down)) queue.Push(*keyEvent);
    const int32_t control = ControlCharacter(key);
    if (down && control != 0) queue.Push(VXCharacterEvent(static_cast<uint32_t>(control)));
}

void VXSDLEventPump::HandleText(const char* text) {
    // UTF-8 in; the engine's characters are single bytes, so Latin-1 passes and the rest is dropped.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (bytes[i] != 0) {
        uint32_t code = bytes[i];
        size_t length = 1;
        // The lead byte gives the length and its payload bits: C3 A9 ('é') gives 0x03, then (0x03
        // << 6) | 0x29 = 0xE9, kept; E2 82 AC gives 0x20AC and is dropped.
        if (code >= 0xF0) {
            length = 4;
            code &= 0x07;
        } else if (code >= 0xE0) {
            length = 3;
            code &= 0x0F;
        } else if (code >= 0xC0) {
            length = 2;
            code &= 0x1F;
        } else if (code >= 0x80) {
            ++i; // a stray continuation byte
            continue;
        }
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            // A byte without the 10xxxxxx pattern, the terminating zero included, ends the
            // sequence early; i then skips only the bytes read, so the bad byte is decoded again
            // as a new start.
            if ((bytes[i + k] & 0xC0) != 0x80) {
                valid = false;
                length = k;
                break;
            }
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        i += length;
        if (!valid) continue;
        // Control codes and 0x7F to 0x9F are dropped; control characters come from HandleKey
        // instead.
        if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF))
            queue.Push(VXCharacterEvent(code));
    }
}
