// The game's own save of its options, through the settings file.

#include <gtest/gtest.h>

#include <string>

#include "app/mq_game.h"
#include "base/globals.h"
#include "engine/file_settings_manager.h"
#include "game/options.h"
#include "scores/high_score_state.h"
#include "support/temp_folder.h"

namespace {

// Saving the options is one save: the backup is the file from before it, exactly, never the new options
// less the last one written.
TEST(GameSettingsSave, TheBackupIsTheFileFromBeforeTheSave) {
    support::TempFolder folder;
    VXFileSettingsManager settings("Harrowfen", "Tessarine", folder.Path("config"), folder.Path("data"));
    VXScopedGlobal<VXSettingsManager> installSettings(&settings);
    MQGetOptions() = MQOptions();
    MQGame game;
    game.SaveSettings();
    const std::string before = folder.Read("config/Harrowfen/Tessarine/settings.ini");
    ASSERT_NE(before.find("\"Score Server\""), std::string::npos) << before;
    const uint32_t saves = settings.GetSaveCount();

    MQGetOptions().soundOn = 0;
    MQGetOptions().scoreServer = "scores.example";
    game.SaveSettings();
    EXPECT_EQ(settings.GetSaveCount(), saves + 1);
    EXPECT_EQ(folder.Read("config/Harrowfen/Tessarine/settings.ini.bak"), before);
    MQOptions loaded;
    std::string name;
    ASSERT_TRUE(MQLoadOptions(settings, loaded, name));
    EXPECT_EQ(loaded.soundOn, 0);
    EXPECT_EQ(loaded.scoreServer, "scores.example");
    MQGetOptions() = MQOptions();
}

} // namespace
