#pragma once
// Memory settings whose data folders lie in a fresh temporary folder, installed for one scope with the log
// pointed at the data folder, so Log() writes a log.txt the test can read back.

#include <fstream>
#include <sstream>
#include <string>

#include "base/globals.h"
#include "base/log.h"
#include "platform/headless/memory_settings_manager.h"
#include "support/temp_folder.h"

namespace support {

class TempSettings {
public:
    TempSettings() : settings("Harrowfen", "Tessarine", folder.Root()), installed(&settings) {}
    std::string LogText() const {
        std::ifstream in(VXLogFilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    TempFolder folder;
    VXMemorySettingsManager settings;
    VXScopedGlobal<VXSettingsManager> installed;
    VXScopedLogFolder logFolder{settings.GetUserDataFolder("")};
};

} // namespace support
