#pragma once
// The headless runner's input script: one command per line, times in virtual milliseconds since start.
//
//   # a comment (a '#' at the start of a line or after a blank)
//   at 1500 mouse 320 240        move the mouse (screen pixels)
//   at 1600 click left           button down, and up again on the next tick (left, right, middle)
//   at 1600 down left            button down only; "up left" releases it
//   at 2000 key F7               key down, and up on the next tick (F1-F12, Up, Down, Left, Right,
//                                Ctrl, Shift); "keydown NAME" / "keyup NAME" press or release only
//   at 2100 char a               a typed character: one printable character, or space, enter, escape,
//                                backspace, tab, hash
//   at 2200 text Anna            typed characters, one per tick
//   at 3000 screenshot menu.bmp  the picture as presented after the tick at that time
//   at 5000 deactivate           the application loses / regains ("activate") the focus
//   after 500 quit               "after N" is N ms after the previous line; quit ends the run
//
// Lines must not go back in time. Without a quit the run ends one tick after the last action.

#include "engine/input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class VXScriptActionKind {
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    Character,
    Activate,
    Deactivate,
    Screenshot,
    Quit,
};

struct VXScriptAction {
    uint32_t time = 0; // virtual milliseconds since start
    VXScriptActionKind kind = VXScriptActionKind::Quit;
    int32_t x = 0; // MouseMove
    int32_t y = 0;
    VXMouseButton button = VXMouseButton::Left; // ButtonDown, ButtonUp
    VXInputKey key = VXInputKey::Other;         // KeyDown, KeyUp
    uint32_t character = 0;                     // Character
    std::string fileName;                       // Screenshot: a plain file name, no folders
    int32_t line = 0;                           // the script line it came from

    bool operator==(const VXScriptAction&) const = default;
};

struct VXScriptError {
    int32_t line = 0; // 0 when the script could not be read at all
    std::string message;
};

// The latest time a script may name: one virtual day.
inline constexpr uint32_t kVXScriptMaxTime = 24u * 60u * 60u * 1000u;

// The longest script file read: far beyond any real script, small enough to hold with its actions.
inline constexpr size_t kVXScriptMaxBytes = 1u << 20;

// Parses a whole script into actions ordered by time (ties in script order). On an error *actions is
// left untouched and *error says where.
bool VXParseScript(const std::string& text, std::vector<VXScriptAction>* actions, VXScriptError* error);

// Reads and parses a script file.
bool VXLoadScript(const std::string& path, std::vector<VXScriptAction>* actions, VXScriptError* error);

// "script.txt:3: unknown command 'jump'" (or without the line for errors outside any line).
std::string VXFormatScriptError(const std::string& source, const VXScriptError& error);
