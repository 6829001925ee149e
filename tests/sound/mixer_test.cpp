/*
 * Drives the in-memory sound manager end to end. Each test builds PCM WAVE bytes in memory, loads
 * them, starts voices and renders interleaved stereo 16-bit frames, then compares the samples with
 * levels worked out from the attenuation scale. The fixture creates the manager at 44100 Hz before
 * each test, so a sound at the default rate plays one source frame per output frame. Render mixes
 * and advances voices. Update applies the timed changes: fades, the master volume, the sound
 * switch and the release of finished voices. Two tests outside the fixture check the level
 * conversions and the master volume range on their own.
 */
#include "platform/headless/memory_sound_manager.h"
#include "sound/mixer.h"
#include "support/wave_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace sound_test;

namespace {

// Output rate of the fixture's manager and the default rate of loaded sounds, so by default source
// and output frames match one to one.
constexpr uint32_t kRate = 44100;

class MixerTest : public ::testing::Test {
protected:
    // The manager refuses loads and voice calls until Create has succeeded.
    void SetUp() override { ASSERT_TRUE(manager.Create()); }

    // Builds a 16-bit PCM file from the samples, interleaved when stereo, and loads it. EXPECT is
    // used rather than ASSERT because gtest's ASSERT macros only work in functions returning void.
    // A failed load returns -1.
    int32_t Load(const std::vector<int16_t>& samples, uint16_t channels = 1, uint32_t rate = kRate) {
        auto buffer = BufferOf(PcmWave(channels, 16, rate, Samples16(samples)));
        int32_t soundId = -1;
        EXPECT_TRUE(manager.LoadSound(buffer.get(), &soundId));
        return soundId;
    }
    // A mono sound that holds one value for the given number of frames, for tests where only the
    // level matters.
    int32_t LoadConstant(uint32_t frames, int16_t value) { return Load(std::vector<int16_t>(frames, value)); }

    // Creates a voice for the sound and starts it. With loop set, the voice wraps to the start
    // instead of ending.
    int32_t Play(int32_t soundId, bool loop = false) {
        int32_t voiceId = -1;
        EXPECT_TRUE(manager.CreateVoice(soundId, &voiceId, loop));
        EXPECT_TRUE(manager.PlayVoice(voiceId));
        return voiceId;
    }

    // True while the mixer still holds the voice, and false once the voice has been released or
    // freed with its sound.
    bool Exists(int32_t voiceId) {
        VXMixerVoice voice;
        return manager.GetMixer().GetVoice(voiceId, &voice);
    }

    VXMemorySoundManager manager{kRate};
};

// Volume maps to 10000 x log10(volume), floored at -10000. For example, 0.5 gives 10000 x -0.301 =
// -3010. A volume of 0.1 already reaches the floor, and 0.01, zero and NaN are held there.
TEST(MixerLevels, AttenuationFollowsTheDecibelScale) {
    struct Case {
        float volume;
        int32_t attenuation;
    };
    for (const Case& test : std::vector<Case>{{1.0f, 0},
                                              {0.5f, -3010},
                                              {0.1f, -10000},
                                              {0.01f, -10000},
                                              {0.0f, -10000},
                                              {std::numeric_limits<float>::quiet_NaN(), -10000}}) {
        SCOPED_TRACE(test.volume);
        EXPECT_EQ(VXVolumeToAttenuation(test.volume), test.attenuation);
    }
    struct PanCase {
        float pan;
        int32_t attenuation;
    };
    // Pan attenuation is signed and follows the sign of the pan. A pan of 1 or -1 reaches the
    // 10000 limit, -3 is held at -10000, and NaN counts as centre.
    for (const PanCase& test : std::vector<PanCase>{{0.0f, 0},
                                                    {-1.0f, -10000},
                                                    {1.0f, 10000},
                                                    {-0.5f, -2632},
                                                    {0.5f, 2632},
                                                    {-3.0f, -10000},
                                                    {std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(test.pan);
        EXPECT_NEAR(VXPanToAttenuation(test.pan), test.attenuation, 1);
    }
    // Gain is 10^(attenuation / 2000), so -2000 gives 0.1 and -6000 gives 0.001. The floor of
    // -10000 gives exactly 0 rather than 10^-5, so the floor means silence.
    EXPECT_FLOAT_EQ(VXAttenuationToGain(0), 1.0f);
    EXPECT_FLOAT_EQ(VXAttenuationToGain(-2000), 0.1f);
    EXPECT_FLOAT_EQ(VXAttenuationToGain(-6000), 0.001f);
    EXPECT_EQ(VXAttenuationToGain(-10000), 0.0f);
}

TEST_F(MixerTest, AmplitudeFollowsVolumeAndMasterVolume) {
    struct Case {
        float volume;
        float master;
        int16_t amplitude; // 16000 x 10^(attenuation / 2000)
    };
    // Volume 0.5 and master volume 0.5 both give 16000 x 10^(-3010 / 2000), which is about 500.
    // Volumes 0.1 and 0.05 reach the floor and are silent.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, 16000}, {0.5f, 1.0f, 500}, {1.0f, 0.5f, 500}, {0.1f, 1.0f, 0}, {0.05f, 1.0f, 0},
    };
    // The sound is 4000 frames long and looping, so 64 rendered frames never meet its end.
    const int32_t soundId = LoadConstant(4000, 16000);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.volume << " x " << test.master);
        manager.SetMasterVolume(test.master);
        // Each case gets a fresh voice, stopped at the end, so one case's volume never carries
        // into the next.
        const int32_t voiceId = Play(soundId, true);
        ASSERT_TRUE(manager.SetVoiceVolume(voiceId, test.volume));
        manager.Update(0.0f); // the master volume reaches voices at the next update
        // Render returns 128 interleaved values for 64 frames, and both sides must sit at the
        // expected level.
        for (int16_t sample : manager.Render(64)) EXPECT_NEAR(sample, test.amplitude, 1);
        manager.StopVoice(voiceId);
    }
}

TEST_F(MixerTest, PanAttenuatesTheOtherSide) {
    struct Case {
        float pan;
        bool reverse;
        int16_t left;
        int16_t right;
    };
    // Pan -0.5 keeps the left side whole and lowers the right to 16000 x 10^(-2632 / 2000), which
    // is about 772. With reversed stereo, pan -1 silences the left side instead of the right.
    const std::vector<Case> cases = {
        {0.0f, false, 16000, 16000}, {-1.0f, false, 16000, 0},  {1.0f, false, 0, 16000},
        {-0.5f, false, 16000, 772},  {0.5f, false, 772, 16000}, {-1.0f, true, 0, 16000},
    };
    const int32_t soundId = LoadConstant(4000, 16000);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "pan " << test.pan << (test.reverse ? " reversed" : ""));
        manager.SetReverseStereo(test.reverse);
        const int32_t voiceId = Play(soundId);
        ASSERT_TRUE(manager.SetVoicePan(voiceId, test.pan));
        // Even indices hold the left side and odd indices the right.
        const std::vector<int16_t> out = manager.Render(32);
        for (size_t i = 0; i < out.size(); i += 2) {
            EXPECT_NEAR(out[i], test.left, 1);
            EXPECT_NEAR(out[i + 1], test.right, 1);
        }
        // The voice does not loop but outlasts 32 frames, so it is stopped before the next case.
        manager.StopVoice(voiceId);
    }
}

// Interleaved stereo source samples reach the output unchanged and on their own sides, at full
// volume and centre pan.
TEST_F(MixerTest, StereoSoundsKeepTheirSides) {
    const int32_t soundId = Load({1000, -2000, 1000, -2000, 1000, -2000}, 2);
    Play(soundId);
    const std::vector<int16_t> out = manager.Render(3);
    EXPECT_EQ(out, (std::vector<int16_t>{1000, -2000, 1000, -2000, 1000, -2000}));
}

// Unsigned 8-bit samples are shifted by 128 and scaled by 256. So 128 gives 0, 255 gives 127 x 256
// = 32512, and 0 gives -128 x 256 = -32768. Each value goes to both sides of the output.
TEST_F(MixerTest, EightBitSamplesAreCentred) {
    auto buffer = BufferOf(PcmWave(1, 8, kRate, {128, 255, 0}));
    int32_t soundId = -1;
    ASSERT_TRUE(manager.LoadSound(buffer.get(), &soundId));
    Play(soundId);
    EXPECT_EQ(manager.Render(3), (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768}));
}

// How many output frames a 1000-frame sound lasts.
TEST_F(MixerTest, FrequencySetsTheDuration) {
    struct Case {
        uint32_t soundRate;
        float voiceFrequency; // 0: leave the sound's own rate
        uint32_t outputFrames;
    };
    // Playing at twice the sound's rate halves the output to 500 frames. A sound at half the
    // device rate doubles it to 2000.
    const std::vector<Case> cases = {
        {kRate, 0.0f, 1000},
        {kRate, 2.0f * kRate, 500},
        {kRate / 2, 0.0f, 2000},
        {kRate, 2.0f * kRate + 0.9f, 500}, // the frequency is truncated
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.soundRate << " Hz played at " << test.voiceFrequency);
        const int32_t soundId = Load(std::vector<int16_t>(1000, 5000), 1, test.soundRate);
        int32_t voiceId = -1;
        ASSERT_TRUE(manager.CreateVoice(soundId, &voiceId, false));
        if (test.voiceFrequency > 0.0f) {
            ASSERT_TRUE(manager.SetVoiceFrequency(voiceId, test.voiceFrequency));
        }
        ASSERT_TRUE(manager.PlayVoice(voiceId));
        // One frame short of the expected length, the voice still plays and its last frame still
        // carries the sound. out.back() is the right side of that frame.
        const std::vector<int16_t> out = manager.Render(test.outputFrames - 1);
        EXPECT_TRUE(manager.IsVoicePlaying(voiceId));
        EXPECT_EQ(out.back(), 5000);
        // The final frame still holds the sound and ends the voice. The frame after it is silent,
        // so the length is exact to one frame.
        EXPECT_EQ(manager.Render(1)[0], 5000);
        EXPECT_FALSE(manager.IsVoicePlaying(voiceId));
        EXPECT_EQ(manager.Render(1)[0], 0);
        // Freeing the sound also removes its voice, so voices do not build up across cases.
        manager.FreeSound(soundId);
    }
}

TEST_F(MixerTest, HalfSpeedInterpolatesBetweenSamples) {
    const int32_t soundId = Load({0, 1000, 2000, 3000});
    int32_t voiceId = -1;
    ASSERT_TRUE(manager.CreateVoice(soundId, &voiceId, false));
    // At 22050 Hz on 44100 Hz output, each output frame moves half a source frame. The value
    // between two samples is their straight-line mean, so between 0 and 1000 comes 500.
    ASSERT_TRUE(manager.SetVoiceFrequency(voiceId, kRate / 2.0f));
    ASSERT_TRUE(manager.PlayVoice(voiceId));
    const std::vector<int16_t> out = manager.Render(6);
    const std::vector<int16_t> expected = {0, 500, 1000, 1500, 2000, 2500};
    // Only the left side is checked, at the even indices.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[2 * i], expected[i], 1) << i;
}

TEST_F(MixerTest, LoopingWrapsToTheStart) {
    std::vector<int16_t> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 100);
    // The 100-frame ramp wraps, so output frame 150 holds ramp[50] and frame 999 holds ramp[99].
    const int32_t voiceId = Play(Load(ramp), true);
    const std::vector<int16_t> out = manager.Render(1000);
    for (size_t frame : {0u, 99u, 100u, 150u, 999u}) EXPECT_EQ(out[2 * frame], ramp[frame % 100]) << frame;
    EXPECT_TRUE(manager.IsVoicePlaying(voiceId));
    // A looping voice never finishes, so the Update that releases finished voices keeps it.
    manager.Update(10.0f);
    EXPECT_TRUE(Exists(voiceId));
}

TEST_F(MixerTest, PauseAndResumeKeepThePosition) {
    std::vector<int16_t> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 10);
    const int32_t voiceId = Play(Load(ramp));
    // After 300 frames have played, the next source frame is ramp[300] = 3000.
    manager.Render(300);
    ASSERT_TRUE(manager.PauseVoice(voiceId));
    EXPECT_FALSE(manager.IsVoicePlaying(voiceId));
    // A paused voice outputs silence, and its position does not move.
    for (int16_t sample : manager.Render(100)) EXPECT_EQ(sample, 0);
    manager.Update(10.0f);
    EXPECT_TRUE(Exists(voiceId)) << "a paused voice is kept";
    ASSERT_TRUE(manager.PlayVoice(voiceId));
    // Playing again resumes where the pause left off, not from the start.
    EXPECT_EQ(manager.Render(1)[0], ramp[300]);
}

TEST_F(MixerTest, VoicesAreReleasedOnlyWhenTheyHaveFinished) {
    const int32_t soundId = LoadConstant(100, 1000);
    int32_t idle = -1;
    ASSERT_TRUE(manager.CreateVoice(soundId, &idle, false));
    const int32_t played = Play(soundId);
    // Before any rendering, neither voice has finished, so Update keeps both.
    manager.Update(10.0f);
    EXPECT_TRUE(Exists(idle));
    EXPECT_TRUE(Exists(played));
    // Rendering all 100 frames ends the played voice. The release itself waits for the next
    // Update.
    manager.Render(100);
    manager.Update(10.0f);
    EXPECT_TRUE(Exists(idle)) << "created but never played";
    EXPECT_FALSE(Exists(played));
}

TEST_F(MixerTest, FadeOutReleasesAtTheUpdateThatCompletesIt) {
    struct Case {
        const char* name;
        float duration;
        std::vector<float> steps;
        size_t releasedAt; // 1-based index of the releasing update
    };
    // A voice is released at the Update whose summed steps reach the duration. After 499 the voice
    // is kept, and the step of 1 releases it. Stepping past the duration also releases it. With a
    // zero duration the voice survives an Update of 0 and goes at the next one. A negative
    // duration releases at the first Update.
    const std::vector<Case> cases = {
        {"two halves", 500.0f, {250.0f, 250.0f}, 2},
        {"five tenths", 500.0f, std::vector<float>(5, 100.0f), 5},
        {"fifty small steps", 500.0f, std::vector<float>(50, 10.0f), 50},
        {"overshoot", 500.0f, {300.0f, 300.0f}, 2},
        {"just short, then the rest", 500.0f, {100.0f, 100.0f, 100.0f, 100.0f, 99.0f, 1.0f}, 6},
        {"no duration", 0.0f, {0.0f, 10.0f}, 2},
        {"negative duration", -5.0f, {10.0f}, 1},
    };
    const int32_t soundId = LoadConstant(100, 1000);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The voice loops, so only the fade can end it.
        const int32_t voiceId = Play(soundId, true);
        ASSERT_TRUE(manager.FadeOutVoice(voiceId, test.duration));
        for (size_t i = 0; i < test.steps.size(); ++i) {
            manager.Update(test.steps[i]);
            EXPECT_EQ(Exists(voiceId), i + 1 < test.releasedAt) << "after update " << i + 1;
        }
    }
}

TEST_F(MixerTest, FadeInRisesToFullVolumeAndStops) {
    const int32_t voiceId = Play(LoadConstant(100, 1000), true);
    // Starting at 0.1, the fade rises linearly over 100 units of Update time. After 50, the volume
    // is 0.1 + 0.9 x 50 / 100 = 0.55.
    ASSERT_TRUE(manager.SetVoiceVolume(voiceId, 0.1f));
    // The voice is paused first, so the fade-in is what starts it again.
    ASSERT_TRUE(manager.PauseVoice(voiceId));
    ASSERT_TRUE(manager.FadeInVoice(voiceId, 100.0f));
    EXPECT_TRUE(manager.IsVoicePlaying(voiceId)) << "fading in plays";
    VXMixerVoice voice;
    manager.Update(50.0f);
    ASSERT_TRUE(manager.GetMixer().GetVoice(voiceId, &voice));
    EXPECT_NEAR(voice.volume, 0.55f, 1e-5f);
    // Another 60 goes past the 100. The volume is held at 1.0, the fade stops with fadeRate 0, and
    // attenuation returns to 0.
    manager.Update(60.0f);
    ASSERT_TRUE(manager.GetMixer().GetVoice(voiceId, &voice));
    EXPECT_EQ(voice.volume, 1.0f);
    EXPECT_EQ(voice.fadeRate, 0.0f);
    EXPECT_EQ(voice.attenuation, 0);
}

TEST_F(MixerTest, FadeOutAllFadesEveryVoice) {
    const int32_t soundId = LoadConstant(100, 1000);
    const int32_t a = Play(soundId, true);
    int32_t b = -1;
    // Voice a is playing, while b is created but never played. Both receive the fade.
    ASSERT_TRUE(manager.CreateVoice(soundId, &b, true));
    ASSERT_TRUE(manager.FadeOutAll(100.0f));
    EXPECT_TRUE(manager.IsVoicePlaying(b)) << "fading out plays a paused voice too";
    // One Update lasting the whole duration releases both voices.
    manager.Update(100.0f);
    EXPECT_EQ(manager.GetMixer().GetVoiceCount(), 0u);
    EXPECT_FALSE(Exists(a));
}

TEST_F(MixerTest, SoundOffSilencesAtTheNextUpdateAndRefusesNewVoices) {
    const int32_t soundId = LoadConstant(4000, 16000);
    const int32_t voiceId = Play(soundId, true);
    manager.SetSoundEnabled(false);
    EXPECT_EQ(manager.Render(1)[0], 16000) << "not before the next update";
    // After this Update, every sample is silent, and both a new voice and playing the existing one
    // are refused.
    manager.Update(10.0f);
    for (int16_t sample : manager.Render(64)) EXPECT_EQ(sample, 0);
    int32_t refused = -1;
    EXPECT_FALSE(manager.CreateVoice(soundId, &refused, false));
    EXPECT_FALSE(manager.PlayVoice(voiceId));
    EXPECT_TRUE(Exists(voiceId)) << "running voices stay, only silenced";

    // Switching sound back on also waits for the next Update, after which the kept looping voice
    // sounds at full level again.
    manager.SetSoundEnabled(true);
    manager.Update(10.0f);
    EXPECT_EQ(manager.Render(1)[0], 16000);
}

TEST_F(MixerTest, LoudVoicesSaturateWithoutWrapping) {
    for (int16_t level : {int16_t{16000}, int16_t{-16000}}) {
        SCOPED_TRACE(level);
        const int32_t soundId = LoadConstant(256, level);
        // Eight voices at 16000 add up to 128000, beyond 16 bits. The sum is clamped to 32767, or
        // to -32768 in the negative case, rather than wrapping round.
        for (int i = 0; i < 8; ++i) Play(soundId);
        for (int16_t sample : manager.Render(256)) EXPECT_EQ(sample, level > 0 ? 32767 : -32768);
        // Freeing the sound removes all eight voices before the next level is tried.
        manager.FreeSound(soundId);
    }
}

TEST(SoundSettings, MasterVolumeIsKeptInRange) {
    struct Case {
        float given;
        float stored;
    };
    // Create is never called here, since the master volume is stored and read back without it.
    VXMemorySoundManager manager;
    for (const Case& test :
         std::vector<Case>{{0.0f, 0.01f}, {2.0f, 1.0f}, {0.5f, 0.5f}, {0.01f, 0.01f}, {-1.0f, 0.01f}}) {
        manager.SetMasterVolume(test.given);
        EXPECT_FLOAT_EQ(manager.GetMasterVolume(), test.stored) << test.given;
    }
}

} // namespace
