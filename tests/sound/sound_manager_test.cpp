/*
 * Checks the rules the in-memory sound manager keeps around its calls, not the sound it makes.
 * These rules are: nothing works before Create, how sound and voice ids are handed out, what an
 * unknown voice or sound gives, and which calls the sound switch refuses. VoiceOperations lists
 * each call as a named function of the manager and an id, so one loop can run them all and name
 * any failure. The last test checks that refused WAVE files add nothing to the log.
 */
#include "base/globals.h"
#include "base/log.h"
#include "platform/headless/memory_settings_manager.h"
#include "platform/headless/memory_sound_manager.h"
#include "support/wave_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace sound_test;

namespace {

// A call under test, with the name used in failure messages. Calls that work on no particular
// voice ignore the id.
struct Operation {
    const char* name;
    std::function<bool(VXSoundManager&, int32_t id)> call;
};

// Every operation that answers false before Create, given an id to work on.
std::vector<Operation> VoiceOperations() {
    // FreeSound and CreateVoice always work on sound 0, so their result shows whether that sound
    // is loaded.
    return {
        {"Update", [](VXSoundManager& m, int32_t) { return m.Update(10.0f); }},
        {"FreeSound", [](VXSoundManager& m, int32_t) { return m.FreeSound(0); }},
        {"CreateVoice",
         [](VXSoundManager& m, int32_t) {
             int32_t id = -1;
             return m.CreateVoice(0, &id, false);
         }},
        {"SetVoiceVolume", [](VXSoundManager& m, int32_t id) { return m.SetVoiceVolume(id, 0.5f); }},
        {"SetVoicePan", [](VXSoundManager& m, int32_t id) { return m.SetVoicePan(id, 0.5f); }},
        {"SetVoiceFrequency",
         [](VXSoundManager& m, int32_t id) { return m.SetVoiceFrequency(id, 22050.0f); }},
        {"StopVoice", [](VXSoundManager& m, int32_t id) { return m.StopVoice(id); }},
        {"StopAllVoices", [](VXSoundManager& m, int32_t) { return m.StopAllVoices(); }},
        {"PlayVoice", [](VXSoundManager& m, int32_t id) { return m.PlayVoice(id); }},
        {"PauseVoice", [](VXSoundManager& m, int32_t id) { return m.PauseVoice(id); }},
        {"FadeInVoice", [](VXSoundManager& m, int32_t id) { return m.FadeInVoice(id, 100.0f); }},
        {"FadeOutVoice", [](VXSoundManager& m, int32_t id) { return m.FadeOutVoice(id, 100.0f); }},
        {"FadeOutAll", [](VXSoundManager& m, int32_t) { return m.FadeOutAll(100.0f); }},
    };
}

// A valid 16-bit mono file of four samples.
std::unique_ptr<VXBuffer> SmallWave() {
    return BufferOf(PcmWave(1, 16, 44100, Samples16({1, 2, 3, 4})));
}

TEST(MixerSoundManager, EverythingFailsBeforeCreate) {
    VXMemorySoundManager manager;
    auto file = SmallWave();
    int32_t soundId = -1;
    // Before Create, LoadSound fails even with a valid file.
    EXPECT_FALSE(manager.LoadSound(file.get(), &soundId));
    for (const Operation& operation : VoiceOperations()) {
        // Id 0 is the id the first sound and voice would get, so these calls fail from the missing
        // Create, not from an odd id.
        EXPECT_FALSE(operation.call(manager, 0)) << operation.name;
    }
    EXPECT_FALSE(manager.IsVoicePlaying(0));
    EXPECT_TRUE(manager.Create());
    EXPECT_FALSE(manager.Create()) << "only once";
    EXPECT_TRUE(manager.LoadSound(file.get(), &soundId));
    // After Create, a null buffer is still refused.
    EXPECT_FALSE(manager.LoadSound(nullptr, &soundId));
}

TEST(MixerSoundManager, UnknownVoicesAreIgnoredUnknownSoundsRefused) {
    VXMemorySoundManager manager;
    ASSERT_TRUE(manager.Create());
    for (const Operation& operation : VoiceOperations()) {
        const bool soundOperation =
            std::string(operation.name) == "FreeSound" || std::string(operation.name) == "CreateVoice";
        // With nothing loaded, FreeSound and CreateVoice on sound 0 fail. Every call on voice 42
        // answers true, as do Update and the calls on all voices, so an unknown voice is passed
        // over rather than reported as an error.
        EXPECT_EQ(operation.call(manager, 42), !soundOperation) << operation.name;
    }
    // An unknown voice is still never reported as playing.
    EXPECT_FALSE(manager.IsVoicePlaying(42));
}

TEST(MixerSoundManager, SoundOffRefusesWhatWouldStartSound) {
    VXMemorySoundManager manager;
    ASSERT_TRUE(manager.Create());
    auto file = SmallWave();
    int32_t soundId = -1;
    ASSERT_TRUE(manager.LoadSound(file.get(), &soundId));
    int32_t voiceId = -1;
    ASSERT_TRUE(manager.CreateVoice(soundId, &voiceId, true));
    // The voice exists before sound goes off, so each result reflects the switch and not a missing
    // voice.
    manager.SetSoundEnabled(false);
    // Only these calls are refused. Update, volume, stopping, pausing and the fades out still
    // answer true.
    const std::vector<std::string> refused = {"CreateVoice", "SetVoicePan", "SetVoiceFrequency", "PlayVoice",
                                              "FadeInVoice"};
    for (const Operation& operation : VoiceOperations()) {
        const bool isRefused = std::find(refused.begin(), refused.end(), operation.name) != refused.end();
        if (std::string(operation.name) == "FreeSound") continue; // would drop the sound under test
        EXPECT_EQ(operation.call(manager, voiceId), !isRefused) << operation.name;
    }
}

TEST(MixerSoundManager, IdsCountFromZeroAndFreeSoundTakesItsVoices) {
    VXMemorySoundManager manager;
    ASSERT_TRUE(manager.Create());
    int32_t first = -1;
    int32_t second = -1;
    auto file1 = SmallWave();
    auto file2 = SmallWave();
    ASSERT_TRUE(manager.LoadSound(file1.get(), &first));
    ASSERT_TRUE(manager.LoadSound(file2.get(), &second));
    // Sound ids count from 0, and voice ids count from 0 across all sounds. Voices made for sounds
    // 0, 1, 0 get 0, 1, 2.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    int32_t a = -1, b = -1, c = -1;
    ASSERT_TRUE(manager.CreateVoice(first, &a, true));
    ASSERT_TRUE(manager.CreateVoice(second, &b, true));
    ASSERT_TRUE(manager.CreateVoice(first, &c, true));
    EXPECT_EQ(std::vector<int32_t>({a, b, c}), std::vector<int32_t>({0, 1, 2}));

    // Freeing sound 0 drops voices a and c with it and keeps b, the voice of sound 1. A second
    // free of the same id fails, and so does a new voice for it.
    EXPECT_TRUE(manager.FreeSound(first));
    EXPECT_FALSE(manager.FreeSound(first));
    VXMixerVoice voice;
    EXPECT_FALSE(manager.GetMixer().GetVoice(a, &voice));
    EXPECT_FALSE(manager.GetMixer().GetVoice(c, &voice));
    EXPECT_TRUE(manager.GetMixer().GetVoice(b, &voice));
    EXPECT_FALSE(manager.CreateVoice(first, &a, false));

    // StopAllVoices removes every voice but keeps the remaining sound.
    EXPECT_TRUE(manager.StopAllVoices());
    EXPECT_EQ(manager.GetMixer().GetVoiceCount(), 0u);
    EXPECT_EQ(manager.GetMixer().GetSoundCount(), 1u);
}

TEST(MixerSoundManager, RefusedFilesLeaveNoLogLine) {
    // The folder is named after the process id, so concurrent runs stay apart. Anything left from
    // an earlier run is removed first.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessarine_sound_log_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    VXMemorySettingsManager settings("Harrowfen", "Tessarine", folder.string());
    // The log goes to the settings' user data folder while logFolder lives.
    VXScopedLogFolder logFolder(settings.GetUserDataFolder(""));
    const std::filesystem::path logFile = VXLogFilePath();
    ASSERT_FALSE(logFile.empty());

    VXMemorySoundManager manager;
    ASSERT_TRUE(manager.Create());
    // Three format tags the manager refuses, each in an otherwise valid file.
    for (uint16_t tag : {uint16_t{3}, uint16_t{0xFFFE}, uint16_t{2}}) {
        auto file = BufferOf(PcmWave(1, 16, 44100, Samples16({1, 2, 3, 4}), tag));
        int32_t soundId = -1;
        EXPECT_FALSE(manager.LoadSound(file.get(), &soundId)) << tag;
    }
    // The RIFF header is cut off inside the first chunk id.
    auto truncated = BufferOf({'R', 'I', 'F', 'F', 0, 1, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm'});
    int32_t soundId = -1;
    EXPECT_FALSE(manager.LoadSound(truncated.get(), &soundId));
    // The log file does not exist at all, so none of the refusals wrote a line.
    EXPECT_FALSE(std::filesystem::exists(logFile));

    Log(std::string("control\n")); // the log really lands where we look
    EXPECT_TRUE(std::filesystem::exists(logFile));
    std::filesystem::remove_all(folder);
}

} // namespace
