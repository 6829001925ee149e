#pragma once
// A list of calls as text, for fakes that record what the code under test asked of them, in order.

#include <cstdio>
#include <string>
#include <vector>

namespace support {

using CallLog = std::vector<std::string>;

// A float as the logs write it: the shortest form, "0.5", "1000".
inline std::string FormatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

} // namespace support
