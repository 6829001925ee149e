/*
 * Turns script text into a time-ordered list of actions. VXParseScript splits each line into
 * words, checks its 'at' or 'after' time against the previous line's, and hands the command words
 * to a LineParser, which appends one or more actions stamped with that time plus a delay per
 * action. Because click, key and text place later parts a tick or more later, the whole list is
 * then sorted stably by time and cut after the first quit. VXLoadScript reads a file with a size
 * cap before parsing, and VXFormatScriptError builds the message with its source and line.
 */
#include "platform/headless/script.h"

#include "engine/main_loop.h"
#include "files/safe_file.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

// One tick in milliseconds: the gap before a click's or key's release and between the characters
// of 'text'.
constexpr uint32_t kNextTick = static_cast<uint32_t>(kVXTickMilliseconds);

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only ASCII letters change; every other byte is kept as it is.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Splits at blanks; a '#' starting a word starts a comment.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        // A '#' counts only at the start of a word, so "a#b" stays one word; stream extraction
        // never yields an empty word, so word[0] exists.
        if (word[0] == '#') break;
        words.push_back(word);
    }
    return words;
}

// Digits only, optionally one leading '-', within [low, high].
std::optional<int64_t> ParseInteger(const std::string& text, int64_t low, int64_t high) {
    size_t at = 0;
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        at = 1;
    }
    // An empty text or a lone '-' is refused, and so is anything over 12 digits, which keeps the
    // value far inside int64 while it is built.
    if (at == text.size() || text.size() - at > 12) return std::nullopt;
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
        value = value * 10 + (text[at] - '0');
    }
    // "-0" becomes 0 and passes a range starting at 0, so callers that forbid a sign also look at
    // the first character.
    if (negative) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<VXMouseButton> ParseButton(const std::string& text) {
    const std::string name = Lower(text);
    if (name == "left") return VXMouseButton::Left;
    if (name == "right") return VXMouseButton::Right;
    if (name == "middle") return VXMouseButton::Middle;
    return std::nullopt;
}

std::optional<VXInputKey> ParseKey(const std::string& text) {
    const std::string name = Lower(text);
    static const std::pair<const char*, VXInputKey> named[] = {
        {"up", VXInputKey::Up},       {"down", VXInputKey::Down}, {"left", VXInputKey::Left},
        {"right", VXInputKey::Right}, {"ctrl", VXInputKey::Ctrl}, {"shift", VXInputKey::Shift},
    };
    for (const auto& [keyName, key] : named) {
        if (name == keyName) return key;
    }
    if (name.size() >= 2 && name[0] == 'f') {
        // Counts on F1 to F12 being consecutive values: "f7" gives F1 plus 6.
        if (const auto number = ParseInteger(name.substr(1), 1, 12); number && name[1] != '-') {
            return static_cast<VXInputKey>(static_cast<int>(VXInputKey::F1) + *number - 1);
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> ParseCharacter(const std::string& text) {
    // A single printable non-blank character stands for itself, case kept; '#' cannot arrive this
    // way because Words takes it as a comment, hence the name "hash".
    if (text.size() == 1 && text[0] > ' ' && text[0] < 127) return static_cast<uint32_t>(text[0]);
    const std::string name = Lower(text);
    static const std::pair<const char*, uint32_t> named[] = {
        {"space", ' '}, {"enter", 13}, {"escape", 27}, {"backspace", 8}, {"tab", 9}, {"hash", '#'},
    };
    for (const auto& [charName, code] : named) {
        if (name == charName) return code;
    }
    return std::nullopt;
}

// A screenshot goes into the screenshots folder and nowhere else: a plain name of safe characters.
bool IsPlainFileName(const std::string& name) {
    // A leading '.' or '-' is refused, and no slash or backslash can pass, so the name stays in
    // the screenshots folder.
    if (name.empty() || name.size() > 200 || name[0] == '.' || name[0] == '-') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

class LineParser {
public:
    LineParser(int32_t line, uint32_t time, std::vector<VXScriptAction>* out)
        : line(line), time(time), out(out) {}

    // Parses the command words after the time; an empty string means success.
    std::string Parse(const std::vector<std::string>& words) {
        // The caller always passes at least one word, so words[0] exists.
        const std::string command = Lower(words[0]);
        const size_t arguments = words.size() - 1;
        // Any other argument count gives an error such as "'mouse' takes 2 arguments".
        const auto expect = [&](size_t count) -> std::string {
            if (arguments == count) return {};
            return "'" + command + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s");
        };
        if (command == "mouse") {
            if (auto e = expect(2); !e.empty()) return e;
            // Positions are limited to the signed 16-bit range.
            const auto x = ParseInteger(words[1], -32768, 32767);
            const auto y = ParseInteger(words[2], -32768, 32767);
            if (!x || !y) return "bad mouse position '" + words[1] + " " + words[2] + "'";
            VXScriptAction& action = Add(VXScriptActionKind::MouseMove, 0);
            action.x = static_cast<int32_t>(*x);
            action.y = static_cast<int32_t>(*y);
            return {};
        }
        if (command == "click" || command == "down" || command == "up") {
            if (auto e = expect(1); !e.empty()) return e;
            const auto button = ParseButton(words[1]);
            if (!button) return "unknown mouse button '" + words[1] + "'";
            // "click" adds a press at the line's time and a release one tick later; "down" and
            // "up" add only their own half.
            if (command != "up") Add(VXScriptActionKind::ButtonDown, 0).button = *button;
            if (command != "down")
                Add(VXScriptActionKind::ButtonUp, command == "click" ? kNextTick : 0).button = *button;
            return {};
        }
        if (command == "key" || command == "keydown" || command == "keyup") {
            if (auto e = expect(1); !e.empty()) return e;
            const auto key = ParseKey(words[1]);
            if (!key) return "unknown key '" + words[1] + "'";
            if (command != "keyup") Add(VXScriptActionKind::KeyDown, 0).key = *key;
            if (command != "keydown")
                Add(VXScriptActionKind::KeyUp, command == "key" ? kNextTick : 0).key = *key;
            return {};
        }
        if (command == "char") {
            if (auto e = expect(1); !e.empty()) return e;
            const auto character = ParseCharacter(words[1]);
            if (!character) return "unknown character '" + words[1] + "'";
            Add(VXScriptActionKind::Character, 0).character = *character;
            return {};
        }
        if (command == "text") {
            if (auto e = expect(1); !e.empty()) return e;
            // Character i is due i ticks after the line's time: "Anna" at 2200 gives times 2200,
            // 2200 plus one tick, and so on. Characters added before a bad one are dropped with
            // the rest, because a failed parse never hands its list out.
            for (size_t i = 0; i < words[1].size(); ++i) {
                const char c = words[1][i];
                if (c <= ' ' || c >= 127) return "'text' takes printable characters only";
                Add(VXScriptActionKind::Character, static_cast<uint32_t>(i) * kNextTick).character =
                    static_cast<uint32_t>(c);
            }
            return {};
        }
        if (command == "screenshot") {
            if (auto e = expect(1); !e.empty()) return e;
            if (!IsPlainFileName(words[1])) {
                return "screenshot name '" + words[1] +
                       "' must be a plain file name (letters, digits, '.', '_', '-')";
            }
            Add(VXScriptActionKind::Screenshot, 0).fileName = words[1];
            return {};
        }
        if (command == "activate" || command == "deactivate" || command == "quit") {
            if (auto e = expect(0); !e.empty()) return e;
            Add(command == "activate"     ? VXScriptActionKind::Activate
                : command == "deactivate" ? VXScriptActionKind::Deactivate
                                          : VXScriptActionKind::Quit,
                0);
            return {};
        }
        return "unknown command '" + words[0] + "'";
    }

private:
    // The returned reference is good only until the next push_back, so callers fill it in at once.
    VXScriptAction& Add(VXScriptActionKind kind, uint32_t delay) {
        VXScriptAction action;
        action.time = time + delay;
        action.kind = kind;
        action.line = line;
        out->push_back(action);
        return out->back();
    }

    int32_t line;
    uint32_t time;
    std::vector<VXScriptAction>* out;
};

} // namespace

bool VXParseScript(const std::string& text, std::vector<VXScriptAction>* actions, VXScriptError* error) {
    std::vector<VXScriptAction> parsed;
    uint32_t previousTime = 0;
    bool quitSeen = false;
    std::istringstream in(text);
    std::string lineText;
    int32_t line = 0;
    // The error carries the number of the line being read when it fails.
    const auto fail = [&](std::string message) {
        if (error != nullptr) *error = VXScriptError{line, std::move(message)};
        return false;
    };
    while (std::getline(in, lineText)) {
        ++line;
        const std::vector<std::string> words = Words(lineText);
        if (words.empty()) continue;
        const std::string when = Lower(words[0]);
        if (when != "at" && when != "after") return fail("a line starts with 'at TIME' or 'after TIME'");
        // A line needs its time word, the time and at least one command word.
        if (words.size() < 3) return fail("missing command after '" + words[0] + "'");
        // Blank and comment-only lines after a quit are skipped above, so only a real command here
        // is an error.
        if (quitSeen) return fail("nothing may follow 'quit'");
        const auto number = ParseInteger(words[1], 0, kVXScriptMaxTime);
        // The first-character check refuses "-0", which ParseInteger would accept as 0.
        if (!number || words[1][0] == '-') return fail("bad time '" + words[1] + "'");
        // Summing in 64 bits keeps 'after' from wrapping before the one-day check: a previous
        // 86000000 plus 'after 1000000' gives 87000000, which is past 86400000 and refused.
        uint64_t time = static_cast<uint64_t>(*number);
        if (when == "after") time += previousTime;
        if (time > kVXScriptMaxTime) return fail("time " + std::to_string(time) + " is past one day");
        // Only an 'at' time can fall behind, since 'after' never subtracts.
        if (time < previousTime) {
            return fail("time " + std::to_string(time) + " is before the previous line's " +
                        std::to_string(previousTime));
        }
        // The cast keeps the value, which is at most kVXScriptMaxTime here.
        previousTime = static_cast<uint32_t>(time);
        LineParser parser(line, previousTime, &parsed);
        const std::vector<std::string> command(words.begin() + 2, words.end());
        if (std::string message = parser.Parse(command); !message.empty()) return fail(std::move(message));
        // Every successful Parse adds at least one action, so back() exists, and a quit is the
        // only action of its line.
        quitSeen = parsed.back().kind == VXScriptActionKind::Quit;
    }
    // Releases and later characters are due after lines that follow them; stable keeps script order in ties.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const VXScriptAction& a, const VXScriptAction& b) { return a.time < b.time; });
    // A quit ends the run; what a click or text would still do after it never happens.
    const auto quit = std::find_if(parsed.begin(), parsed.end(), [](const VXScriptAction& a) {
        // Releases and characters that come after a quit once sorted are dropped: with "at 1000
        // click left" then "at 1000 quit", the release at 1000 plus one tick goes.
        return a.kind == VXScriptActionKind::Quit;
    });
    if (quit != parsed.end()) parsed.erase(quit + 1, parsed.end());
    *actions = std::move(parsed);
    return true;
}

bool VXLoadScript(const std::string& path, std::vector<VXScriptAction>* actions, VXScriptError* error) {
    std::string text;
    // A folder or a device given as the script is refused like an unreadable file, not read without end.
    const VXReadResult read = VXReadWholeFile(path, &text, kVXScriptMaxBytes);
    // A read that comes back larger than the cap is reported as too large instead of being parsed.
    if (read != VXReadResult::Read || text.size() > kVXScriptMaxBytes) {
        if (error != nullptr) {
            *error = VXScriptError{0, read != VXReadResult::Read ? "cannot be read" : "is too large"};
        }
        return false;
    }
    return VXParseScript(text, actions, error);
}

std::string VXFormatScriptError(const std::string& source, const VXScriptError& error) {
    // A line of 0 or less gives "source: message"; otherwise "source:3: message".
    if (error.line <= 0) return source + ": " + error.message;
    return source + ":" + std::to_string(error.line) + ": " + error.message;
}
