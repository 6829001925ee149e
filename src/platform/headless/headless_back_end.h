#pragma once
// The headless back end for the portable frame: the game runs without window or sound device on a
// virtual clock, driven by an input script.
// Implements: CreateScreen (a memory screen that notes when it presents), CreateSoundManager (the memory
// mixer, advanced with the virtual time), CreateSettingsManager (the settings file in a given folder, or
// memory), CreateMessagePump (the script pump), GetClock (the virtual clock). Loose files as usual.

#include "engine/frame.h"
#include "engine/timer.h"
#include "platform/headless/memory_screen.h"
#include "platform/headless/script.h"

#include <cstdint>
#include <string>
#include <vector>

class VXMemorySoundManager;

// A memory screen that remembers when it last presented, so a screenshot can wait for the tick's picture.
class VXHeadlessScreen2D : public VXMemoryScreen2D {
public:
    // The clock is not owned and must outlive the screen.
    VXHeadlessScreen2D(VXGame* game, VXVirtualClock& clock) : VXMemoryScreen2D(game), clock(clock) {}

    bool Present() override;
    // Whether a Present succeeded at or after the given virtual time.
    bool HasPresentedSince(uint64_t nanoseconds) const { return presented && lastPresent >= nanoseconds; }

private:
    VXVirtualClock& clock;
    uint64_t lastPresent = 0; // virtual nanoseconds of the last successful Present
    bool presented = false;   // any Present succeeded yet
};

// What a headless run did, kept by the back end so it outlives the pump.
struct VXHeadlessReport {
    std::vector<std::string> screenshots; // full paths written, in order
    std::vector<std::string> errors;      // screenshots that could not be written, a game that would not quit
    uint32_t actionsDone = 0;             // script actions dispatched
    bool scriptEnded = false;             // the script's quit or its end was reached
};

struct VXHeadlessOptions {
    std::vector<VXScriptAction> script; // as VXParseScript gives it
    std::string screenshotDir = ".";    // where screenshots go; must exist
    std::string settingsDir;            // settings file, log and data folders; empty: settings in memory and
                                        // data folders from the environment
    uint32_t soundRate = 44100;         // frames per second the memory mixer renders
};

class VXHeadlessBackEnd : public VXBackEnd {
public:
    explicit VXHeadlessBackEnd(VXHeadlessOptions options) : options(std::move(options)) {}

    std::unique_ptr<VXScreen2D> CreateScreen(VXGame* game) override;
    std::unique_ptr<VXSoundManager> CreateSoundManager() override;
    std::unique_ptr<VXSettingsManager> CreateSettingsManager(const std::string& companyName,
                                                             const std::string& productName) override;
    std::unique_ptr<VXMessagePump> CreateMessagePump(VXGame& game, VXScreen2D& screen,
                                                     VXEventQueue& queue) override;
    VXClock& GetClock() override { return clock; }

    VXVirtualClock& GetVirtualClock() { return clock; }
    const VXHeadlessReport& GetReport() const { return report; }
    const std::string& GetSettingsDir() const { return options.settingsDir; }

private:
    VXHeadlessOptions options;
    VXVirtualClock clock; // starts at 0 when the back end is made
    VXHeadlessReport report;
    VXMemorySoundManager* sound = nullptr; // owned by the frame; valid while the pump exists
};
