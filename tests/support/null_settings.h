#pragma once
// Settings that store nothing: every read finds nothing, every other operation answers the one answer
// given, and the data folders are a given folder followed by the subfolder asked for.

#include <cstdint>
#include <list>
#include <string>
#include <utility>

#include "engine/settings_manager.h"

namespace support {

class NullSettingsManager : public VXSettingsManager {
public:
    // dataFolder is used as it is, followed by the subfolder asked for.
    NullSettingsManager(const std::string& company, const std::string& product, std::string dataFolder,
                        bool answer)
        : VXSettingsManager(company, product), dataFolder(std::move(dataFolder)), answer(answer) {}

    bool OpenKey(const std::string&, const std::string&) override { return answer; }
    bool Close() override { return answer; }
    void UseMachineRoot() override {}
    void UseUserRoot() override {}
    bool GetFloat(const std::string&, float*) override { return false; }
    bool GetUInt(const std::string&, uint32_t*) override { return false; }
    bool GetInt(const std::string&, int32_t*) override { return false; }
    bool GetString(const std::string&, std::string*) override { return false; }
    bool SetFloat(const std::string&, float) override { return answer; }
    bool SetUInt(const std::string&, uint32_t) override { return answer; }
    bool SetInt(const std::string&, int32_t) override { return answer; }
    bool SetString(const std::string&, const std::string&) override { return answer; }
    bool EnumSections(std::list<std::string>*) override { return answer; }
    bool DeleteSection(const std::string&) override { return answer; }
    std::string GetUserDataFolder(const std::string& subfolder) override { return dataFolder + subfolder; }
    std::string GetSharedDataFolder(const std::string& subfolder) override { return dataFolder + subfolder; }
    void SetRoot(VXSettingsRoot) override {}

private:
    std::string dataFolder;
    bool answer;
};

} // namespace support
