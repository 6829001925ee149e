// Feeds arbitrary bytes to the headless script parser and checks what the runner relies on: actions in time
// order within the script's lines, at most one quit and nothing after it, screenshot names without folders,
// and a refusal that leaves the actions alone and names a line of the script.
#include "platform/headless/script.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n') + 1);

    std::vector<VXScriptAction> actions(1);
    VXScriptError error;
    if (!VXParseScript(text, &actions, &error)) {
        if (actions.size() != 1 || actions[0] != VXScriptAction()) std::abort();
        if (error.line < 1 || error.line > lines || error.message.empty()) std::abort();
        return 0;
    }
    uint32_t previous = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        const VXScriptAction& action = actions[i];
        if (action.time < previous || action.line < 1 || action.line > lines) std::abort();
        previous = action.time;
        if (action.kind == VXScriptActionKind::Quit && i + 1 != actions.size()) std::abort();
        if (action.kind == VXScriptActionKind::Screenshot &&
            (action.fileName.empty() || action.fileName[0] == '.' ||
             action.fileName.find_first_of("/\\") != std::string::npos)) {
            std::abort();
        }
    }
    // A release or a later character may come a little after the named time, never past it by much.
    if (previous > kVXScriptMaxTime + size * 10) std::abort();

    std::vector<VXScriptAction> again;
    if (!VXParseScript(text, &again, nullptr) || again != actions) std::abort();
    return 0;
}
