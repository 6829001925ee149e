#pragma once
// Points the log at a fresh temporary folder for one scope, so Log() writes a log.txt there, and reads
// back what was logged.

#include <fstream>
#include <sstream>
#include <string>

#include "base/log.h"
#include "support/temp_folder.h"

namespace support {

class ScopedLog {
public:
    ScopedLog() : installed(folder.Root() + "/") {}
    std::string Text() const {
        std::ifstream in(folder.Path("log.txt"), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    const TempFolder& Folder() const { return folder; }

private:
    TempFolder folder;
    VXScopedLogFolder installed;
};

} // namespace support
