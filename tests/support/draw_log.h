#pragma once
// What the stand-in elements drew, in order, by whatever name each one logs.

#include <string>
#include <vector>

namespace support {

inline std::vector<std::string>& DrawLog() {
    static std::vector<std::string> log;
    return log;
}

} // namespace support
