/*
 * Tests VXGame's music table against a RecordingSoundManager that logs each call and hands out
 * sound ids from 1 and voice ids from 100, with a resource cache and a file system installed as
 * scoped globals. Adding music loads its sound through the cache. Playing creates a looping voice
 * at zero volume and fades it in. Stopping fades the voice out and forgets it. Shutdown frees the
 * sounds. It also checks the starting flags and that construction seeds the engine's generator
 * with the time.
 */
#include "base/globals.h"
#include "base/random.h"
#include "engine/game.h"
#include "resources/resource_cache.h"
#include "support/engine_fakes.h"
#include "support/recording_sound.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

class MusicGame : public VXGame {
public:
    bool Init() override { return true; }
    void ProcessEvents(VXEventQueue&) override {}
    void RequestScene(const std::string&, const std::string&, int32_t) override {}
    // Looks up the protected table directly, giving null for an id never added.
    const VXMusicEntry* Entry(int32_t id) const {
        auto found = musicTable.find(id);
        return found == musicTable.end() ? nullptr : &found->second;
    }
};

class MusicTest : public ::testing::Test {
protected:
    MusicTest() { fileSystem.AddManager(std::make_unique<FakeFileManager>(), ""); }

    CallLog log;
    support::RecordingSoundManager sound{&log, 1, 100};
    VXResourceCache cache;
    VXFileSystem fileSystem;
    // Members are destroyed in reverse order, so the game, declared last, goes first while the
    // globals it uses are still installed, and the globals are removed before the objects they
    // point at.
    VXScopedGlobal<VXSoundManager> soundGlobal{&sound};
    VXScopedGlobal<VXResourceCache> cacheGlobal{&cache};
    VXScopedFileSystem fileSystemScope{&fileSystem};
    MusicGame game;
};

TEST_F(MusicTest, PlayCreatesLoopingVoiceAtZeroVolumeThenFadesIn) {
    game.AddMusic(1, "Resources/sounds/theme.wav");
    EXPECT_FALSE(game.IsMusicPlaying());
    log.clear();
    game.PlayMusic(1, 500.0f);
    // The voice starts at volume 0 so the fade over 500 ms begins from silence.
    EXPECT_EQ(log, (CallLog{"CreateVoice(1,loop)=100", "SetVoiceVolume(100,0)", "FadeInVoice(100,500)"}));
    EXPECT_EQ(game.GetCurrentMusicId(), 1);
    EXPECT_TRUE(game.IsMusicPlaying());

    // A voice that exists is faded in again, not duplicated.
    log.clear();
    game.PlayMusic(1, 250.0f);
    EXPECT_EQ(log, (CallLog{"FadeInVoice(100,250)"}));
}

TEST_F(MusicTest, StopFadesOutAndForgetsTheVoice) {
    game.AddMusic(1, "theme.wav");
    game.PlayMusic(1, 0.0f);
    log.clear();
    game.StopMusic(1000.0f);
    EXPECT_EQ(log, (CallLog{"FadeOutVoice(100,1000)"}));
    EXPECT_FALSE(game.IsMusicPlaying());
    // Stopping keeps the current id at 1 but no longer counts as playing.
    EXPECT_EQ(game.GetCurrentMusicId(), 1);

    // Playing again needs a fresh voice.
    log.clear();
    game.PlayMusic(1, 0.0f);
    // Voice 100 was forgotten, so the next voice gets the next id, 101.
    EXPECT_EQ(log.front(), "CreateVoice(1,loop)=101");
    EXPECT_TRUE(game.IsMusicPlaying());
}

TEST_F(MusicTest, UnknownIdsAndFailedLoadsPlayNothing) {
    game.PlayMusic(7, 100.0f);
    game.StopMusic(100.0f);
    EXPECT_TRUE(log.empty());
    // An id never added logs no call and leaves the current id at -1.
    EXPECT_EQ(game.GetCurrentMusicId(), -1);
    EXPECT_FALSE(game.IsMusicPlaying());

    game.AddMusic(2, "missing.wav");
    ASSERT_NE(game.Entry(2), nullptr);
    // A failed load still creates the entry, with a null sound, and playing it creates no voice.
    EXPECT_EQ(game.Entry(2)->sound, nullptr);
    game.PlayMusic(2, 100.0f);
    for (const std::string& call : log) EXPECT_EQ(call.rfind("CreateVoice", 0), std::string::npos) << call;
    EXPECT_FALSE(game.IsMusicPlaying());
}

TEST_F(MusicTest, AddingUnderAnExistingIdReplacesAndReleasesTheOldEntry) {
    game.AddMusic(1, "first.wav");
    game.PlayMusic(1, 0.0f);
    log.clear();
    game.AddMusic(1, "second.wav");
    // The new sound is loaded, the old voice stopped and the old sound released.
    EXPECT_EQ(log, (CallLog{"LoadSound=2", "StopVoice(100)", "FreeSound(1)"}));
    ASSERT_NE(game.Entry(1), nullptr);
    ASSERT_NE(game.Entry(1)->sound, nullptr);
    EXPECT_EQ(game.Entry(1)->sound->soundId, 2);
    EXPECT_EQ(game.Entry(1)->voiceId, -1);
    EXPECT_FALSE(game.IsMusicPlaying());

    // Re-adding the same file keeps the cached sound alive throughout.
    log.clear();
    game.AddMusic(1, "second.wav");
    // The cache hands back the same sound 2, so nothing is loaded or freed.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(game.Entry(1)->sound->soundId, 2);
}

TEST_F(MusicTest, ShutdownReleasesEveryMusicSound) {
    game.AddMusic(1, "a.wav");
    game.AddMusic(2, "b.wav");
    // a.wav is loaded once as sound 1 and b.wav as sound 2, so Shutdown logs exactly two frees
    // even though there are three entries.
    game.AddMusic(3, "a.wav"); // shares the cached sound
    game.PlayMusic(2, 0.0f);
    log.clear();
    game.Shutdown();
    EXPECT_EQ(log, (CallLog{"FreeSound(2)", "FreeSound(1)"}));
    EXPECT_TRUE(game.GetMusicTable().empty());
    EXPECT_FALSE(game.IsMusicPlaying());
}

TEST_F(MusicTest, QuitAndLoadingFlagsStartClear) {
    EXPECT_FALSE(game.quitRequested);
    EXPECT_FALSE(game.inactive);
    EXPECT_EQ(game.loadingTotal.load(), 0);
    EXPECT_FALSE(game.loadingStarted.load());
    EXPECT_EQ(game.GetCurrentScene(), nullptr);
    game.RequestQuit();
    EXPECT_TRUE(game.quitRequested);
}

TEST(GameTest, ConstructionSeedsTheEngineGeneratorWithTheTime) {
    // Reading the time before and after construction and trying every second in between lets the
    // test pass when construction crosses a second boundary.
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    MusicGame game;
    const auto after = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t drawn = VXGetRandom().Next();
    bool matched = false;
    for (uint32_t seed = before; seed <= after; ++seed) {
        VXRandom expected;
        expected.Seed(seed);
        matched |= expected.Next() == drawn;
    }
    EXPECT_TRUE(matched);
}

} // namespace
