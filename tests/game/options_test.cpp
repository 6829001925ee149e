/*
 * Tests the game options: their defaults, how SetDetail derives five values from one detail level,
 * and how MQLoadOptions and MQSaveOptions pass the options through a settings store. A recording
 * subclass of the in-memory settings manager logs each name it reads and each name=value it
 * writes, in order. The tests can then check the key order and the round trip as well as the
 * stored values. Loading from an empty store leaves the options and the name untouched, and a
 * store set to fail saves makes MQSaveOptions report false.
 */
#include "game/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/memory_settings_manager.h"
#include "support/entity_fixture.h"

namespace {

// Memory settings that note every value name read or written, in order.
class RecordingSettings : public VXMemorySettingsManager {
public:
    explicit RecordingSettings(const std::string& dataBase)
        : VXMemorySettingsManager("Harrowfen", "Tessarine", dataBase) {}
    // Each override records first and then forwards to the base class, so values are still stored
    // and returned.
    bool GetInt(const std::string& name, int32_t* out) override {
        reads.push_back(name);
        return VXMemorySettingsManager::GetInt(name, out);
    }
    bool GetString(const std::string& name, std::string* out) override {
        reads.push_back(name);
        return VXMemorySettingsManager::GetString(name, out);
    }
    bool SetInt(const std::string& name, int32_t value) override {
        // Integers are recorded as decimal text, so a write reads like Detail=0.
        writes.push_back(name + "=" + std::to_string(value));
        return VXMemorySettingsManager::SetInt(name, value);
    }
    bool SetString(const std::string& name, const std::string& value) override {
        writes.push_back(name + "=" + value);
        return VXMemorySettingsManager::SetString(name, value);
    }
    std::vector<std::string> reads;
    std::vector<std::string> writes;
};

// These are the seven keys in the order that load reads them. The save test expects writes in the
// same order.
const std::vector<std::string> kKeyOrder = {"Full Screen", "Music On", "Last Highscore Name", "Show Warning",
                                            "Show Hints",  "Detail",   "Score Server"};

TEST(OptionsTest, DefaultsAreHighDetailWithEverythingOn) {
    // Detail 2 comes with its derived values, which match the level-2 row of the SetDetail table
    // below.
    const MQOptions options;
    EXPECT_EQ(options.fullScreen, 1);
    EXPECT_EQ(options.soundOn, 1);
    EXPECT_EQ(options.showHints, 1);
    EXPECT_EQ(options.showWarning, 1);
    EXPECT_EQ(options.detail, 2);
    EXPECT_EQ(options.erosionSampling, 1);
    EXPECT_EQ(options.formationSampling, 0);
    EXPECT_EQ(options.firePoolOctaves, 3);
    EXPECT_EQ(options.lavaRingPoints, 200);
    EXPECT_EQ(options.lavaSamplingMode, 2);
    EXPECT_FALSE(options.scoreServer.empty());
}

TEST(OptionsTest, SetDetailSetsTheFiveDerivedValues) {
    struct Case {
        int32_t level;
        int32_t erosion, formation, octaves, ringPoints, samplingMode;
    };
    // Each row gives a level, then the erosion, formation, octaves, ring points and sampling mode
    // it sets. For example, level 0 gives 3, 4, 1, 0, 0.
    const Case cases[] = {{0, 3, 4, 1, 0, 0}, {1, 2, 1, 2, 100, 1}, {2, 1, 0, 3, 200, 2}};
    for (const Case& test : cases) {
        MQOptions options;
        // Starting from another level, rather than from the level-2 defaults, shows that SetDetail
        // overwrites every derived value.
        options.SetDetail(test.level == 2 ? 0 : 2); // start from different values
        options.SetDetail(test.level);
        EXPECT_EQ(options.detail, test.level);
        EXPECT_EQ(options.erosionSampling, test.erosion) << test.level;
        EXPECT_EQ(options.formationSampling, test.formation) << test.level;
        EXPECT_EQ(options.firePoolOctaves, test.octaves) << test.level;
        EXPECT_EQ(options.lavaRingPoints, test.ringPoints) << test.level;
        EXPECT_EQ(options.lavaSamplingMode, test.samplingMode) << test.level;
    }
    // Any other level is stored and leaves the derived values alone.
    MQOptions options;
    options.SetDetail(1);
    // Level 7 is stored, but the derived values keep level 1's settings: 100 ring points and
    // erosion 2.
    options.SetDetail(7);
    EXPECT_EQ(options.detail, 7);
    EXPECT_EQ(options.lavaRingPoints, 100);
    EXPECT_EQ(options.erosionSampling, 2);
}

TEST(OptionsTest, LoadingAnEmptyStoreKeepsEveryValue) {
    TempFolder folder;
    RecordingSettings settings(folder.Path());
    MQOptions options;
    // A non-default value shows that a load which finds nothing does not reset options to their
    // defaults.
    options.showHints = 0;
    std::string name = "Ada";
    // Loading succeeds even when no key is found.
    ASSERT_TRUE(MQLoadOptions(settings, options, name));
    // Every key is still read, in the fixed order.
    EXPECT_EQ(settings.reads, kKeyOrder);
    EXPECT_EQ(options.showHints, 0);
    EXPECT_EQ(options.detail, 2);
    EXPECT_EQ(options.scoreServer, kMQDefaultScoreServer);
    EXPECT_EQ(name, "Ada");
}

TEST(OptionsTest, SaveWritesTheSevenKeysInOrderAndLoadsBack) {
    TempFolder folder;
    RecordingSettings settings(folder.Path());
    MQOptions saved;
    saved.fullScreen = 0;
    saved.soundOn = 0;
    saved.showWarning = 0;
    saved.showHints = 1;
    // Only the level is saved, and the load below recomputes the derived values from it.
    saved.SetDetail(0);
    saved.scoreServer = "192.0.2.7";
    ASSERT_TRUE(MQSaveOptions(settings, saved, "Zed"));
    EXPECT_EQ(settings.writes, (std::vector<std::string>{
                                   "Full Screen=0", "Music On=0", "Last Highscore Name=Zed", "Show Warning=0",
                                   "Show Hints=1", "Detail=0", "Score Server=192.0.2.7"}));

    MQOptions loaded;
    std::string name;
    // The same settings object still holds what was just written, so this load reads it back.
    ASSERT_TRUE(MQLoadOptions(settings, loaded, name));
    EXPECT_EQ(loaded.fullScreen, 0);
    EXPECT_EQ(loaded.soundOn, 0);
    EXPECT_EQ(loaded.showWarning, 0);
    EXPECT_EQ(loaded.showHints, 1);
    EXPECT_EQ(loaded.detail, 0);
    EXPECT_EQ(loaded.lavaRingPoints, 0); // the derived values follow the stored level
    // Erosion 3 is the level-0 value from the SetDetail table.
    EXPECT_EQ(loaded.erosionSampling, 3);
    EXPECT_EQ(loaded.scoreServer, "192.0.2.7");
    EXPECT_EQ(name, "Zed");
}

TEST(OptionsTest, FailedSaveIsReported) {
    TempFolder folder;
    RecordingSettings settings(folder.Path());
    // With saves set to fail, MQSaveOptions returns false.
    settings.SetFailSaves(true);
    EXPECT_FALSE(MQSaveOptions(settings, MQOptions(), ""));
}

} // namespace
