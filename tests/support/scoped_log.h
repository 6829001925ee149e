#pragma once
// Installs settings over a fresh temporary folder for one scope, so Log() writes a log.txt there, and
// reads back what was logged.

#include <fstream>
#include <sstream>
#include <string>

#include "app/globals.h"
#include "support/null_settings.h"
#include "support/temp_folder.h"

namespace support {

class ScopedLog {
public:
    ScopedLog() : settings(folder.Root()), installed(&settings) {}
    std::string Text() const {
        std::ifstream in(folder.Path("log.txt"), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    const TempFolder& Folder() const { return folder; }

private:
    TempFolder folder;
    LogFolderSettings settings;
    VXScopedGlobal<VXSettingsManager> installed;
};

} // namespace support
