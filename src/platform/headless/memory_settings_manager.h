#pragma once
// VXMemorySettingsManager: the settings store in memory, with the same key layout, value types and
// open/close rules as the file store, for tests and the headless runner. It can fail its saves on
// request so callers' error paths can be exercised. Data folders are real folders below the given base.

#include "engine/file_settings_manager.h"

class VXMemorySettingsManager : public VXKeyTreeSettingsManager {
public:
    // An empty data base means the user's data folder from the environment.
    VXMemorySettingsManager(std::string companyName, std::string productName, std::string dataBase = {});

    // The stored tree, for inspection; replacing it stands for settings written by an earlier run.
    const VXSettingsTree& GetStore() const { return store; }
    void SetStore(VXSettingsTree tree) { store = std::move(tree); }
    void SetFailSaves(bool fail) { failSaves = fail; }

protected:
    bool LoadTree(VXSettingsTree* tree) override;
    bool SaveTree(const VXSettingsTree& tree) override;

private:
    VXSettingsTree store;   // what a file would hold
    bool failSaves = false; // every save reports failure and changes nothing
};
