/*
 * Tests the SDL sound manager against SDL's dummy audio driver. The tests cover opening a device,
 * playing an in-memory WAVE until the device callback has mixed it out, replacing a removed device
 * while a long voice keeps playing, and changing voices from the test thread while SDL's thread
 * mixes. Each test builds a WAVE with ConstantWave, loads it as a sound, creates and plays a voice
 * from it, then reads mixer state through GetMixer. Because mixing runs on another thread, results
 * are polled with WaitUntil rather than read at once.
 */
#include "platform/sdl/sdl_sound_manager.h"

#include "files/buffer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A 16-bit mono PCM WAVE of `frames` frames of a constant level, made in memory.
std::unique_ptr<VXBuffer> ConstantWave(uint32_t frames, uint32_t rate) {
    auto file = std::make_unique<VXBuffer>();
    // Two bytes per frame for 16-bit mono, so 2205 frames give 4410 data bytes.
    const uint32_t dataBytes = frames * 2;
    file->WriteBytes(4, "RIFF");
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk with its header
    // (24) and the data header (8) make 36, plus the samples.
    file->WriteU32(36 + dataBytes);
    file->WriteBytes(8, "WAVEfmt ");
    // A 16-byte fmt body: format 1 (PCM), one channel, the rate, byte rate of rate * 2, block
    // align 2 and 16 bits per sample.
    file->WriteU32(16);
    file->WriteU16(1);
    file->WriteU16(1);
    file->WriteU32(rate);
    file->WriteU32(rate * 2);
    file->WriteU16(2);
    file->WriteU16(16);
    file->WriteBytes(4, "data");
    file->WriteU32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) file->WriteS16(8000);
    // The writes left the position at the end, so the buffer is rewound for the loader to read
    // from the RIFF header.
    EXPECT_TRUE(file->Seek(VXSeekOrigin::Start, 0));
    return file;
}

class SDLSoundTest : public ::testing::Test {
protected:
    // The dummy driver must be chosen before SDL starts its audio subsystem.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// Calls done every 5 ms until it returns true, and returns false once limit has passed since the
// call; done is checked once more after the deadline before giving up.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(SDLSoundTest, OpensTheDeviceAndPlaysASoundToItsEnd) {
    VXSDLSoundManager manager;
    ASSERT_TRUE(manager.Create()) << SDL_GetError();
    EXPECT_NE(manager.GetDeviceId(), 0u);
    const uint32_t rate = manager.GetMixer().GetDeviceRate();
    // The rate the dummy device opened at; either common rate is accepted.
    EXPECT_TRUE(rate == 44100 || rate == 48000) << rate;

    // The sound's rate differs from the device's, so the voice is mixed with resampling.
    auto file = ConstantWave(2205, 22050); // a tenth of a second
    int32_t soundId = -1;
    ASSERT_TRUE(manager.LoadSound(file.get(), &soundId));
    int32_t voiceId = -1;
    ASSERT_TRUE(manager.CreateVoice(soundId, &voiceId, false));
    ASSERT_TRUE(manager.PlayVoice(voiceId));
    EXPECT_TRUE(WaitUntil([&] { return !manager.IsVoicePlaying(voiceId); }, std::chrono::seconds(5)))
        << "the device's callback mixes the voice to its end";
    // After the voice has ended, one Update leaves the mixer with no voices at all.
    EXPECT_TRUE(manager.Update(10.0f));
    EXPECT_EQ(manager.GetMixer().GetVoiceCount(), 0u);
}

TEST_F(SDLSoundTest, ALostDeviceIsReplacedByTheDefaultOne) {
    VXSDLSoundManager manager;
    ASSERT_TRUE(manager.Create()) << SDL_GetError();
    const uint32_t device = manager.GetDeviceId();
    // An unrelated id (ours plus 1000) must not close our device.
    EXPECT_TRUE(manager.OnAudioDeviceRemoved(device + 1000)) << "another device: ours stays open";
    EXPECT_EQ(manager.GetDeviceId(), device);

    // One second of sound, long enough to still be playing when the device is replaced.
    auto file = ConstantWave(44100, 44100);
    int32_t soundId = -1;
    ASSERT_TRUE(manager.LoadSound(file.get(), &soundId));
    int32_t voiceId = -1;
    ASSERT_TRUE(manager.CreateVoice(soundId, &voiceId, true));
    ASSERT_TRUE(manager.PlayVoice(voiceId));

    // Removing our own device opens a replacement, so the id is nonzero again.
    ASSERT_TRUE(manager.OnAudioDeviceRemoved(device));
    EXPECT_NE(manager.GetDeviceId(), 0u);
    EXPECT_TRUE(manager.IsVoicePlaying(voiceId)) << "voices survive the change of device";
    // The position before the swap; the wait below passes only once the replacement device's
    // callback has moved it on.
    VXMixerVoice before;
    ASSERT_TRUE(manager.GetMixer().GetVoice(voiceId, &before));
    EXPECT_TRUE(WaitUntil(
        [&] {
            VXMixerVoice now;
            return manager.GetMixer().GetVoice(voiceId, &now) && now.position != before.position;
        },
        std::chrono::seconds(5)))
        << "the new device mixes";
}

// The game thread changes voices while SDL's thread mixes them: every kind of change, for long enough that
// the callback runs many times in between. The thread sanitizer build is what sees a race here; any build
// sees voices lost or left over.
TEST_F(SDLSoundTest, VoicesChangeWhileTheCallbackMixes) {
    VXSDLSoundManager manager;
    ASSERT_TRUE(manager.Create()) << SDL_GetError();
    auto loopFile = ConstantWave(4410, 44100);
    int32_t loopSound = -1;
    ASSERT_TRUE(manager.LoadSound(loopFile.get(), &loopSound));
    int32_t steady = -1;
    ASSERT_TRUE(manager.CreateVoice(loopSound, &steady, true));
    ASSERT_TRUE(manager.PlayVoice(steady));

    // Snapshot of the steady voice's position, compared each round to prove the callback ran
    // during the loop.
    VXMixerVoice before;
    ASSERT_TRUE(manager.GetMixer().GetVoice(steady, &before));
    // At least this long and this many rounds, and on until the callback has been seen mixing meanwhile.
    const auto start = std::chrono::steady_clock::now();
    bool mixedMeanwhile = false;
    int32_t rounds = 0;
    // Runs for at least 400 ms and 50 rounds, and on until the steady voice is seen to have moved.
    while (std::chrono::steady_clock::now() < start + std::chrono::milliseconds(400) || rounds < 50 ||
           !mixedMeanwhile) {
        ASSERT_LT(std::chrono::steady_clock::now(), start + std::chrono::seconds(10))
            << "the callback never ran";
        // 441 frames at 44100 Hz, ten milliseconds of sound, freshly loaded each round.
        auto file = ConstantWave(441, 44100);
        int32_t soundId = -1;
        ASSERT_TRUE(manager.LoadSound(file.get(), &soundId));
        int32_t voices[3] = {-1, -1, -1};
        for (int32_t& voice : voices) {
            // The third argument alternates each round, so both kinds of voice are made and then
            // freed.
            ASSERT_TRUE(manager.CreateVoice(soundId, &voice, rounds % 2 == 0));
            ASSERT_TRUE(manager.PlayVoice(voice));
        }
        EXPECT_TRUE(manager.SetVoiceVolume(voices[0], 0.5f));
        EXPECT_TRUE(manager.SetVoicePan(voices[1], -0.5f));
        EXPECT_TRUE(manager.SetVoiceFrequency(voices[2], 30000.0f));
        EXPECT_TRUE(manager.SetVoiceVolume(steady, rounds % 2 == 0 ? 0.4f : 1.0f));
        // A short pause so the callback may mix the voices between their setting and their
        // stopping.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(manager.PauseVoice(voices[0]));
        EXPECT_TRUE(manager.FadeOutVoice(voices[1], 2.0f));
        EXPECT_TRUE(manager.StopVoice(voices[2]));
        EXPECT_TRUE(manager.Update(1.0f));
        EXPECT_TRUE(manager.FreeSound(soundId)) << "its voices go with it, mixing or not";
        VXMixerVoice now;
        ASSERT_TRUE(manager.GetMixer().GetVoice(steady, &now));
        mixedMeanwhile = mixedMeanwhile || now.position != before.position;
        ++rounds;
    }
    EXPECT_EQ(manager.GetMixer().GetVoiceCount(), 1u) << "only the steady voice is left";
    // The short sounds were freed each round; only the steady voice's sound is left.
    EXPECT_EQ(manager.GetMixer().GetSoundCount(), 1u);
    // Fading everything out and updating must empty the mixer, steady voice included.
    EXPECT_TRUE(manager.FadeOutAll(1.0f));
    EXPECT_TRUE(manager.Update(10.0f));
    EXPECT_EQ(manager.GetMixer().GetVoiceCount(), 0u);
}

} // namespace
