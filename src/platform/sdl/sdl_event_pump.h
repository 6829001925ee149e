#pragma once
// VXSDLEventPump: the main loop's message pump on SDL events; what the window procedure is elsewhere.
// Implements: IsMessagePending, DispatchPending, WaitForMessage, SleepMilliseconds.
//
//   window close        -> the game's RequestQuit, then the screen's Destroy
//   focus gained / lost -> events 12 / 11
//   Shift, Ctrl, arrows, F1-F12 down / up -> events 9 / 10 with the engine key code
//   typed text          -> event 9 per character that fits one byte (Latin-1), as a signed 8-bit value;
//                          Backspace, Tab, Enter and Escape type 8, 9, 13 and 27 as they do elsewhere
//   Alt+Enter           -> the F7 key (the full-screen switch)
//   mouse moves         -> event 2 in screen pixels (through the window mapping); buttons -> 3-8
//   exposed / resized   -> the screen's Clear, so the whole picture is drawn again
//   SDL_QUIT            -> a quit message (exit code 0)
//   audio device removed -> the sound manager reopens the default device

#include "engine/main_loop.h"

#include <cstdint>

class VXEventQueue;
class VXGame;
class VXSDLScreen2D;
class VXSDLSoundManager;
union SDL_Event;

class VXSDLEventPump : public VXMessagePump {
public:
    // None of these are owned; sound may be null (no SDL sound manager in use).
    VXSDLEventPump(VXGame& game, VXSDLScreen2D& screen, VXEventQueue& queue, VXSDLSoundManager* sound);

    bool IsMessagePending() override;
    bool DispatchPending(int32_t* exitCode) override;
    void WaitForMessage(uint32_t milliseconds) override;
    void SleepMilliseconds(uint32_t milliseconds) override;

    // One event, as DispatchPending handles it. False for a quit message.
    bool HandleEvent(const SDL_Event& event);

private:
    void HandleWindowEvent(const SDL_Event& event);
    void HandleKey(const SDL_Event& event, bool down);
    void HandleText(const char* text);

    VXGame& game;
    VXSDLScreen2D& screen;
    VXEventQueue& queue;
    VXSDLSoundManager* sound = nullptr; // not owned; may be null
    bool altEnterDown = false;          // an Alt+Enter press sent F7 down; its release sends F7 up
};
