/*
 * Holds the settings tree in a member instead of a file: loading copies it out, and saving copies
 * it in unless saves are set to fail.
 */
#include "platform/headless/memory_settings_manager.h"

VXMemorySettingsManager::VXMemorySettingsManager(std::string companyName, std::string productName,
                                                 std::string dataBase)
    : VXKeyTreeSettingsManager(std::move(companyName), std::move(productName),
                               dataBase.empty() ? VXDefaultDataBase() : std::move(dataBase)) {}

bool VXMemorySettingsManager::LoadTree(VXSettingsTree* tree) {
    *tree = store;
    return true;
}

bool VXMemorySettingsManager::SaveTree(const VXSettingsTree& tree) {
    // A failed save leaves the stored tree as it was.
    if (failSaves) return false;
    store = tree;
    return true;
}
