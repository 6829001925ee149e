// The whole frame on the headless back end with a small recording game.

#include "platform/headless/headless_back_end.h"

#include "base/globals.h"
#include "engine/event.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/settings_manager.h"
#include "files/file.h"
#include "render/image_formats.h"
#include "render/screen.h"
#include "sound/sound_manager.h"
#include "support/temp_folder.h"
#include "support/wave_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using support::TempFolder;

namespace {

// Each record pairs an event with the clock reading of the ProcessEvents pass that popped it; the
// defaulted == lets EXPECT_EQ compare whole vectors of them.
struct TimedEvent {
    uint32_t ms; // virtual time of the tick that processed it
    VXEvent event;
    bool operator==(const TimedEvent&) const = default;
};

// Lets gtest print a mismatching TimedEvent as its time, type and parameter instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TimedEvent& e) {
    return out << "{" << e.ms << " ms: " << e.event.type << ", " << e.event.param << "}";
}

// What the game saw, kept outside it because the frame destroys the game.
struct Record {
    std::vector<TimedEvent> events;     // everything but ticks
    std::vector<uint32_t> tickTimes;    // virtual time of each tick event
    std::vector<int32_t> tickParams;    // elapsed tenths of a millisecond
    std::vector<uint32_t> voicePlaying; // ticks at which the test sound still played
    uint32_t quitRequests = 0;
};

// VXRect fields run left, right, top, bottom (see Marker and the full-screen rect), so this is the
// square from 0 to 64 on both axes, which holds the pixel (10, 10) the screenshot test reads.
constexpr VXRect kSquare{0, 64, 0, 64};

// The square's colour at a tick: the tick number spread over the 5-bit red and green channels.
VXColour TickColour(uint32_t tick) {
    // Each channel is a 5-bit value times 8, so reading back with >> 3 gives the tick again: tick
    // 123 gives red 27 * 8 = 216, green 3 * 8 = 24, blue 200. Green wraps after 1024 ticks, so
    // colours repeat every 10.24 virtual seconds.
    return VXColour::FromRGBA((tick % 32) * 8, (tick / 32 % 32) * 8, 200, 255);
}

// Draws a square that changes colour every tick and a marker at the mouse, and records every event.
class MarkerGame : public VXGame {
public:
    // The clock and record are held by reference and must outlive the game; RunScript keeps the
    // record in its RunResult for that reason.
    MarkerGame(VXVirtualClock& clock, Record& record, bool ignoreQuit, bool playSound)
        : clock(clock), record(record), ignoreQuit(ignoreQuit), playSound(playSound) {}

    bool Init() override {
        VXScreenSettings settings;
        if (!VXGetScreen()->Create(&settings, "test")) return false;
        if (playSound) StartSound();
        return true;
    }

    // The clock is read once per pass, so every event popped in one pass gets the same time. Ticks
    // go only to tickTimes and tickParams; every other event is recorded with that time.
    void ProcessEvents(VXEventQueue& queue) override {
        VXScreen2D& screen = *VXGetScreen();
        const uint32_t now = clock.Milliseconds();
        while (!queue.Empty()) {
            const VXEvent event = queue.Pop();
            if (event.type == VXEVENT_TICK) {
                record.tickTimes.push_back(now);
                record.tickParams.push_back(event.param);
                continue;
            }
            record.events.push_back({now, event});
            // The marker's old spot is marked dirty before the mouse moves and the new spot after,
            // so both areas count as changed.
            if (event.type == VXEVENT_MOUSE_MOVE) {
                screen.AddDirtyRect(Marker(), false);
                mouse = VXMousePosition(event.param);
                screen.AddDirtyRect(Marker(), false);
            }
            if (event.type == VXEVENT_DEACTIVATED) inactive = true;
            if (event.type == VXEVENT_ACTIVATED) inactive = false;
        }
        // The mixer is stepped only once StartSound has a voice (voice >= 0), one step per pass in
        // step with the 10 ms ticks; voicePlaying then shows when the half-second tone ends.
        if (VXSoundManager* sound = VXGetSoundManager(); voice >= 0 && sound != nullptr) {
            sound->Update(0.01f);
            if (sound->IsVoicePlaying(voice)) record.voicePlaying.push_back(now);
        }
        // The screen is cleared to black once; later passes touch only the square and the marker,
        // so the rest stays black, as the screenshot test checks at (300, 300).
        if (!drawnBackground) {
            screen.AddDirtyRect(VXRect{0, screen.GetWidth(), 0, screen.GetHeight()}, false);
            screen.FillRect(VXRect{0, screen.GetWidth(), 0, screen.GetHeight()},
                            VXColour::FromRGBA(0, 0, 0, 255));
            drawnBackground = true;
        }
        screen.AddDirtyRect(kSquare, false);
        // Dividing the millisecond reading by 10 gives the tick number: at 1230 ms the square
        // takes the colour of tick 123.
        screen.FillRect(kSquare, TickColour(now / 10));
        // The marker is filled after the square so it stays on top where they overlap, and Present
        // comes after both fills.
        screen.FillRect(Marker(), VXColour::FromRGBA(255, 255, 255, 255));
        screen.Present();
    }

    void RequestScene(const std::string&, const std::string&, int32_t) override {}

    // Every request is counted; with ignoreQuit the base class is never told, so the back end
    // itself has to stop the run.
    void RequestQuit() override {
        ++record.quitRequests;
        if (!ignoreQuit) VXGame::RequestQuit();
    }

    // The tick count is stored before the base Shutdown;
    // SettingsWrittenAtExitLandInTheSettingsFolder looks for this "Ticks" entry in settings.ini.
    void Shutdown() override {
        // Options written at exit must reach the settings store.
        if (VXSettingsManager* settings = VXGetSettings())
            settings->SetInt("Ticks", static_cast<int32_t>(record.tickTimes.size()));
        VXGame::Shutdown();
    }

private:
    // A 3 by 3 square around the mouse: at (100, 200) it spans 99 to 101 and 199 to 201, covering
    // the pixel the screenshot test expects to be white.
    VXRect Marker() const { return VXRect{mouse.x - 1, mouse.x + 2, mouse.y - 1, mouse.y + 2}; }

    // 22050 mono 16-bit samples at 44100 Hz last half a second. A failed ASSERT here only leaves
    // StartSound, so voice may stay -1 and ProcessEvents then skips the mixer.
    void StartSound() {
        // Half a second of a quiet constant tone at the device rate.
        VXSoundManager* sound = VXGetSoundManager();
        ASSERT_TRUE(sound->Create());
        const auto wave =
            sound_test::PcmWave(1, 16, 44100, sound_test::Samples16(std::vector<int16_t>(22050, 1000)));
        auto file = sound_test::BufferOf(wave);
        int32_t soundId = -1;
        ASSERT_TRUE(sound->LoadSound(file.get(), &soundId));
        ASSERT_TRUE(sound->CreateVoice(soundId, &voice, false));
        ASSERT_TRUE(sound->PlayVoice(voice));
    }

    VXVirtualClock& clock;
    Record& record;
    bool ignoreQuit;
    bool playSound;
    // The marker starts at (400, 300) until the first mouse event.
    VXPoint mouse{400, 300};
    int32_t voice = -1;
    bool drawnBackground = false;
};

struct RunResult {
    int exitCode = -1;
    Record record;
    VXHeadlessReport report;
    uint64_t endNanoseconds = 0;
};

struct RunSettings {
    std::string screenshotDir;
    std::string settingsDir;
    bool ignoreQuit = false;
    bool playSound = false;
};

// The factory lambda captures run by reference, so the game writes straight into run.record, which
// survives the game's destruction; report and clock are read only after VXRunFrame returns.
RunResult RunScript(const std::string& script, const RunSettings& settings = {}) {
    RunResult run;
    VXHeadlessOptions options;
    VXScriptError error;
    EXPECT_TRUE(VXParseScript(script, &options.script, &error)) << error.message;
    options.screenshotDir = settings.screenshotDir;
    options.settingsDir = settings.settingsDir;
    VXHeadlessBackEnd backEnd(std::move(options));
    run.exitCode = VXRunFrame(backEnd, [&]() -> std::unique_ptr<VXGame> {
        return std::make_unique<MarkerGame>(backEnd.GetVirtualClock(), run.record, settings.ignoreQuit,
                                            settings.playSound);
    });
    run.report = backEnd.GetReport();
    run.endNanoseconds = backEnd.GetVirtualClock().GetNanoseconds();
    return run;
}

// A click becomes a press at its tick and a release one tick (10 ms) later, and so does key F7;
// the right press at 1605 waits for the 1610 tick and comes before the left release there. "char
// a" gives only a key down with 'a'.
TEST(HeadlessRun, EventsArriveAtTheirScriptedTicksInOrder) {
    const RunResult run = RunScript("at 1500 mouse 320 240\n"
                                    "at 1600 click left\n"
                                    "at 1605 down right\n"
                                    "at 1700 up right\n"
                                    "at 2000 key F7\n"
                                    "at 2100 char a\n"
                                    "at 2200 keydown Shift\n"
                                    "at 2200 keyup Shift\n"
                                    "at 2500 deactivate\n"
                                    "at 2503 activate\n");
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<TimedEvent> expected = {
        {1500, VXMouseMoveEvent(320, 240)},    {1600, {VXEVENT_LEFT_DOWN, 0}},
        {1610, {VXEVENT_RIGHT_DOWN, 0}}, // between ticks: delivered with the next one
        {1610, {VXEVENT_LEFT_UP, 0}},          {1700, {VXEVENT_RIGHT_UP, 0}},
        {2000, {VXEVENT_KEY_DOWN, VXKEY_F7}},  {2010, {VXEVENT_KEY_UP, VXKEY_F7}},
        {2100, {VXEVENT_KEY_DOWN, 'a'}},       {2200, {VXEVENT_KEY_DOWN, VXKEY_SHIFT}},
        {2200, {VXEVENT_KEY_UP, VXKEY_SHIFT}}, {2500, {VXEVENT_DEACTIVATED, 0}},
        {2510, {VXEVENT_ACTIVATED, 0}},
    };
    EXPECT_EQ(run.record.events, expected);
    // Twelve matches the twelve events in expected, from ten script lines.
    EXPECT_EQ(run.report.actionsDone, 12u);
    EXPECT_TRUE(run.report.scriptEnded);
    EXPECT_EQ(run.record.quitRequests, 1u);
}

TEST(HeadlessRun, TicksAreTenVirtualMillisecondsApartAndTheRunEndsOneTickAfterTheScript) {
    // The deactivated stretch sleeps in 1 ms steps instead of waiting; the tick rhythm must not change.
    const RunResult run = RunScript("at 300 deactivate\nat 600 activate\nat 1000 mouse 1 1\n");
    ASSERT_GE(run.record.tickTimes.size(), 100u);
    // The first pass also carries the frame's opening tick of zero.
    EXPECT_EQ(run.record.tickTimes[0], 10u);
    EXPECT_EQ(run.record.tickParams[0], 0);
    for (size_t i = 1; i < run.record.tickTimes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run.record.tickTimes[i], 10 * i);
        // 100 tenths of a millisecond is the 10 ms between ticks.
        EXPECT_EQ(run.record.tickParams[i], 100);
    }
    EXPECT_EQ(run.record.tickTimes.back(), 1000u);
    // The last action is at 1000 ms; one more tick brings the clock to 1010 ms, here in
    // nanoseconds.
    EXPECT_EQ(run.endNanoseconds, 1010u * 1000000u);
}

TEST(HeadlessRun, QuitEndsTheRunAtItsTime) {
    const RunResult run = RunScript("at 200 mouse 5 5\nat 700 quit\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.record.quitRequests, 1u);
    // The quit at 700 ms leaves 690 ms as the last tick the game recorded, while the clock still
    // reaches 700 ms.
    EXPECT_EQ(run.record.tickTimes.back(), 690u);
    EXPECT_EQ(run.endNanoseconds, 700u * 1000000u);
}

TEST(HeadlessRun, AGameThatIgnoresQuitIsStoppedAndTheRunFails) {
    RunSettings settings;
    settings.ignoreQuit = true;
    const RunResult run = RunScript("at 100 quit\n", settings);
    EXPECT_NE(run.exitCode, 0);
    ASSERT_EQ(run.report.errors.size(), 1u);
    EXPECT_NE(run.report.errors[0].find("did not quit"), std::string::npos);
    // The ignored quit came at 100 ms; the clock ends 10 seconds later, at 10100 ms, with the
    // single "did not quit" error.
    EXPECT_EQ(run.endNanoseconds, uint64_t{10100} * 1000000u);
}

// Reads a 24-bit screenshot back; pixel (x, y) as 5-bit channels.
struct Picture {
    VXBitmap bitmap;
    // Screenshot rows are stored blue, green, red, three bytes per pixel; >> 3 turns each byte
    // back into the 5-bit value TickColour multiplied by 8.
    void Pixel(uint32_t x, uint32_t y, uint32_t* r, uint32_t* g, uint32_t* b) const {
        const uint8_t* p = bitmap.Row(y) + x * 3;
        *b = p[0] >> 3;
        *g = p[1] >> 3;
        *r = p[2] >> 3;
    }
};

// The stream is closed whether or not the bitmap loaded.
bool LoadPicture(const std::string& path, Picture* picture) {
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) return false;
    VXFileLE file(stream);
    const bool ok = LoadBitmapFile(file, picture->bitmap, 0);
    std::fclose(stream);
    return ok;
}

TEST(HeadlessRun, ScreenshotsShowThePictureOfTheirTick) {
    TempFolder folder;
    RunSettings settings;
    settings.screenshotDir = folder.Path("shots");
    std::filesystem::create_directories(settings.screenshotDir);
    const RunResult run = RunScript("at 500 screenshot first.bmp\n"
                                    "at 1230 mouse 100 200\n"
                                    "at 1230 screenshot second.bmp\n",
                                    settings);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.report.screenshots.size(), 2u);
    EXPECT_TRUE(run.report.errors.empty());

    const struct {
        const char* name;
        uint32_t tick;
    } shots[] = {{"first.bmp", 50}, {"second.bmp", 123}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        Picture picture;
        ASSERT_TRUE(LoadPicture(folder.Path("shots/") + shot.name, &picture));
        ASSERT_EQ(picture.bitmap.width, 640u);
        ASSERT_EQ(picture.bitmap.height, 480u);
        uint32_t r, g, b;
        picture.Pixel(10, 10, &r, &g, &b);
        EXPECT_EQ(r, shot.tick % 32);
        EXPECT_EQ(g, shot.tick / 32);
        EXPECT_EQ(b, 200u >> 3);
        picture.Pixel(300, 300, &r, &g, &b); // background
        EXPECT_EQ(r + g + b, 0u);
    }
    // The mouse moved at the second shot's time: its tick drew the marker there before the picture was taken.
    Picture second;
    ASSERT_TRUE(LoadPicture(folder.Path("shots/second.bmp"), &second));
    uint32_t r, g, b;
    second.Pixel(100, 200, &r, &g, &b);
    // White reads back as 31 on each channel, so the three sum to 93.
    EXPECT_EQ(r + g + b, 3u * 31u);
}

TEST(HeadlessRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempFolder folder;
    RunSettings settings;
    // The folder is never created, so writing the shot fails and the error names the script line.
    settings.screenshotDir = folder.Path("no/such/folder");
    const RunResult run = RunScript("at 50 screenshot x.bmp\n", settings);
    EXPECT_TRUE(run.report.screenshots.empty());
    ASSERT_EQ(run.report.errors.size(), 1u);
    EXPECT_NE(run.report.errors[0].find("line 1"), std::string::npos);
}

TEST(HeadlessRun, SettingsWrittenAtExitLandInTheSettingsFolder) {
    TempFolder folder;
    RunSettings settings;
    settings.settingsDir = folder.Path("config");
    const RunResult run = RunScript("at 100 mouse 1 1\n", settings);
    ASSERT_EQ(run.exitCode, 0);
    // Below settingsDir the settings file lands in Harrowfen/Tessarine.
    const std::string text = folder.Read("config/Harrowfen/Tessarine/settings.ini");
    EXPECT_NE(text.find("Ticks"), std::string::npos) << text;
}

TEST(HeadlessRun, SoundsPlayOutWithTheVirtualTime) {
    RunSettings settings;
    settings.playSound = true;
    const RunResult run = RunScript("at 1000 mouse 1 1\n", settings);
    // Half a second of sound started at Init, before the first tick.
    ASSERT_FALSE(run.record.voicePlaying.empty());
    // The tone starts in Init, so the very first pass at 10 ms already finds the voice playing;
    // its last playing pass falls near 500 ms, give or take a tick.
    EXPECT_EQ(run.record.voicePlaying.front(), 10u);
    EXPECT_GE(run.record.voicePlaying.back(), 490u);
    EXPECT_LE(run.record.voicePlaying.back(), 510u);
}

// How much real time this takes is measured in bench/headless_bench.cpp, not asserted here.
TEST(HeadlessRun, SixtyVirtualSecondsTickEveryTenMilliseconds) {
    // Neither line is a quit, so the run ends after the F1 release one tick past 60000 ms.
    const RunResult run = RunScript("at 30000 click left\nat 60000 key F1\n");
    EXPECT_EQ(run.exitCode, 0);
    // Ticks at 10 ms ... 60010 ms (the F1 release) plus the opening one.
    EXPECT_EQ(run.record.tickTimes.size(), 6002u);
}

} // namespace
